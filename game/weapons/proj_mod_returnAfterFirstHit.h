// A projectile modifier that turns its object back once, on exactly the ReturnAfterHits-th contact
// hit of its projectile (0 or less: never): it then faces along the level line toward the owner's
// current position (ReturnTowardsOwner; skipped when the owner is gone) or toward its own start
// point. With a straight mover beside it this makes a boomerang. It counts the projectile's contact
// damage events (subscribed on the first frame, unsubscribed when destroyed), which come before the
// damage lands, so the turn is in place when the target is hurt; tick damage and contacts without
// damage are not counted. The projectile is the GenericProjectile on its own object or the nearest
// ancestor that has one. It sets only the orientation (world up as the up hint).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "game/weapons/GenericProjectile.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class proj_mod_returnAfterFirstHit final : public eng::Component {
public:
    bool ReturnTowardsOwner = false;
    int ReturnAfterHits = 0;
    eng::Handle<GenericProjectile> GP;
    int hits = 0;
    eng::Vec3 StartPos;

    proj_mod_returnAfterFirstHit() = default;
    proj_mod_returnAfterFirstHit(const proj_mod_returnAfterFirstHit&) = default;

    // A contact hit of the projectile.
    void Dmged(HealthController& HC, float Dmg);

    static void Describe(eng::TypeInfo<proj_mod_returnAfterFirstHit>& t);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;
};
