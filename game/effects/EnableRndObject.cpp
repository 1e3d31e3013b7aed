/*
 * Makes one random draw over the list and activates the object it lands on.
 */
#include "game/effects/EnableRndObject.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

void EnableRndObject::OnFirstFrame() {
    if (Objs.empty()) return;
    const int pick = eng::Random::Range(0, static_cast<int>(Objs.size()));
    // A null entry uses up the draw: no other is tried.
    if (eng::SceneObject* o = Objs[static_cast<size_t>(pick)].get()) o->SetActive(true);
}

void EnableRndObject::Describe(eng::TypeInfo<EnableRndObject>& t) {
    t.Field("Objs", &EnableRndObject::Objs);
}
