// The firing weapon: on a cooldown it fires a burst of projectiles from a muzzle point, one after
// another at Interval seconds or all at once as a fan (isSalvo). It aims at the nearest entry of its
// target finder's list inside a forward sector of autoaimInSector degrees (planar direction and
// planar distance; ties keep the earlier entry), or straight ahead (forward flattened, not renormalised)
// when there is none. Every projectile is armed with the weapon's owner, side and working damages, and
// every shot turns the run's player character toward the new projectile and plays its attack
// animation (skipped when there is no run manager or player).
//
// Timing (game time; see wep_GenericWeapon.h for the shared conventions): the cooldown runs from the
// start of a burst, in parallel with it; the first shot (or the whole salvo) leaves on the frame after
// the burst starts; every single shot whose time came within a frame leaves in that frame, the in-burst
// countdown carrying its overshoot over; the last shot (or the salvo) ends the burst. The cooldown
// takes over what the countdown ran past zero in the frame the burst started (at most that frame's
// time), so the firing rate is the same at any frame rate. A salvo fans out about the weapon's up axis as
// centre, -1 step, +1 step, -2 steps, +2 steps, ...
//
// Without a MuzzleObject or a ProjectilePrefab it fires nothing (one log line, the first time); a
// projectile template without a GenericProjectile on its root is still created, aimed and animated for.
// ReadCooldown is not maintained. Firing allocates nothing beyond the objects it creates.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/run/HealthController.h"
#include "game/weapons/wep_GenericWeapon.h"
#include "game/weapons/wep_TargetFinder.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class wep_GenericBulletShooter : public wep_GenericWeapon {
public:
    int team = 0;
    float StartDelay = 0;
    float Cooldown = 0;
    float Interval = 0;
    float _itv = 0;
    bool Activated = false;
    float autoaimInSector = 0;  // full opening angle, degrees
    float autoaimInSectorRadians = 0;
    eng::Handle<HealthController> Enemy;
    eng::Handle<wep_TargetFinder> Targetfinder;
    bool ShootIfNoEnemy = true;
    bool isSalvo = false;
    float SalvoBulletAngle = 0;  // degrees
    int _firingProj = 0;
    eng::TemplateRef ProjectilePrefab;
    eng::TemplateRef MuzzleEffect;
    eng::Handle<eng::SceneObject> MuzzleObject;
    int AttackAnimationNumber = 1;

    wep_GenericBulletShooter() = default;
    wep_GenericBulletShooter(const wep_GenericBulletShooter&) = default;

    void Init() override;
    // Starts a burst.
    virtual void Activate();
    // Aiming, cooldown and the burst; every frame.
    virtual void ShooterThink();

    static void Describe(eng::TypeInfo<wep_GenericBulletShooter>& t);

protected:
    void Think() override { ShooterThink(); }

private:
    // The flattened forward direction, or the direction to the nearest target in the sector.
    eng::Vec3 Aim();
    void FireProjectile(const eng::Vec3& direction);
    void CreateMuzzleEffect();
    bool CanFire();

    bool reportedBroken_ = false;
};
