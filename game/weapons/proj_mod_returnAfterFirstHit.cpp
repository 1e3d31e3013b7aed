/*
 * Counts the projectile's contact hits through an event subscription and turns the object back on
 * the chosen one. The first frame records the start point and subscribes, and destruction
 * unsubscribes, so the projectile does not keep a callback into a destroyed component.
 */
#include "game/weapons/proj_mod_returnAfterFirstHit.h"

#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

void proj_mod_returnAfterFirstHit::Describe(eng::TypeInfo<proj_mod_returnAfterFirstHit>& t) {
    using M = proj_mod_returnAfterFirstHit;
    t.Field("ReturnTowardsOwner", &M::ReturnTowardsOwner);
    t.Field("ReturnAfterHits", &M::ReturnAfterHits);
    t.Field("GP", &M::GP);
    t.Field("hits", &M::hits);
    t.Field("StartPos", &M::StartPos);
}

void proj_mod_returnAfterFirstHit::OnFirstFrame() {
    StartPos = transform().position();
    GP = GetComponentInParent<GenericProjectile>();
    if (GenericProjectile* projectile = GP.get())
        projectile->OnContactDamage.Add(this, &proj_mod_returnAfterFirstHit::Dmged);
}

void proj_mod_returnAfterFirstHit::OnDestroyed() {
    if (GenericProjectile* projectile = GP.get())
        projectile->OnContactDamage.Remove(this, &proj_mod_returnAfterFirstHit::Dmged);
}

void proj_mod_returnAfterFirstHit::Dmged(HealthController& /*HC*/, float /*Dmg*/) {
    // hits is raised only at the end, so hits + 1 is the number of the current hit: with
    // ReturnAfterHits 1 the first hit turns the object while hits is still 0. Equality makes the
    // turn happen once.
    if (ReturnAfterHits == hits + 1) {
        const GenericProjectile* projectile = GP.get();
        const HealthController* owner = projectile != nullptr ? projectile->Owner.get() : nullptr;
        if (!ReturnTowardsOwner || owner != nullptr) {
            eng::Vec3 d =
                (ReturnTowardsOwner ? owner->transform().position() : StartPos) - transform().position();
            d.y = 0;
            transform().setRotation(eng::Quat::LookRotation(d, eng::Vec3::up()));
        }
    }
    // Counted even when the turn was skipped for a missing owner, so that turn is not retried on a
    // later hit.
    ++hits;
}
