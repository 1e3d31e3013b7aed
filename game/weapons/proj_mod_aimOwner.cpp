/*
 * Turns the object each frame along the level line between it and its projectile's owner.
 */
#include "game/weapons/proj_mod_aimOwner.h"

#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

void proj_mod_aimOwner::Describe(eng::TypeInfo<proj_mod_aimOwner>& t) {
    t.Field("fromOwner", &proj_mod_aimOwner::fromOwner);
    t.Field("GP", &proj_mod_aimOwner::GP);
}

void proj_mod_aimOwner::OnFirstFrame() {
    GP = GetComponentInParent<GenericProjectile>();
}

void proj_mod_aimOwner::OnUpdate() {
    const GenericProjectile* projectile = GP.get();
    const HealthController* owner = projectile != nullptr ? projectile->Owner.get() : nullptr;
    if (owner == nullptr) return;
    // Points from the owner to this object, so d faces away from the owner and -d faces back to
    // it. Dropping y keeps the object from pitching when the two stand at different heights.
    eng::Vec3 d = transform().position() - owner->transform().position();
    d.y = 0;
    transform().setRotation(eng::Quat::LookRotation(fromOwner ? d : -d, eng::Vec3::up()));
}
