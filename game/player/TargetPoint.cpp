/*
 * Adds the offset in world axes, ignoring the target's rotation; with no target the object stays
 * put.
 */
#include "game/player/TargetPoint.h"

#include "engine/reflect/TypeRegistry.h"

void TargetPoint::Describe(eng::TypeInfo<TargetPoint>& t) {
    t.Field("target", &TargetPoint::target);
    t.Field("offset", &TargetPoint::offset);
}

void TargetPoint::OnUpdate() {
    if (const eng::Transform* t = target.get()) transform().setPosition(t->position() + offset);
}
