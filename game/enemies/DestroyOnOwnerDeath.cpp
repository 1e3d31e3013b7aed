/*
 * Looks up the owner's health once, then polls it on each update and asks the engine to destroy
 * the object when the percentage turns negative.
 */
#include "game/enemies/DestroyOnOwnerDeath.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void DestroyOnOwnerDeath::Describe(eng::TypeInfo<DestroyOnOwnerDeath>& /*t*/) {}

void DestroyOnOwnerDeath::OnFirstFrame() {
    HC = GetComponentInParent<HealthController>();
}

void DestroyOnOwnerDeath::OnUpdate() {
    const HealthController* owner = HC.get();
    if (owner == nullptr) return;
    if (owner->GetHealthPercent() < 0) eng::Engine::Current().Destroy(object());
}
