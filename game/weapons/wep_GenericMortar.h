// The lobbing weapon: on a cooldown it fires a burst of shells from a muzzle point at one enemy, one
// after another at Interval seconds or all at once (isSalvo). Each shell flies from the muzzle to a
// landing point fixed at firing (the target's position scattered by up to ProjectileDeviation along
// the weapon's forward and right) on a straight ground track raised by FlyCurve(t), its progress rate
// drawn per shell from AirTimeMinMax (a flight lasts 1 / rate seconds). When its progress passes 1 the
// shell is replaced by ExplosionPrefab, whose first GenericProjectile (on it or a descendant) is armed
// with the weapon's owner, side and working damages and deals the blast. Shells that carry a
// GenericProjectile themselves are armed the same way and hit what they pass through.
//
// Targeting: with AutoTargeting, whenever the target is unset, gone or dead, the nearest living enemy
// of the registry strictly within AutoTargetRadius (3D; ties keep the earlier entry) becomes the
// target; when there is none, a dead target that still exists is kept. Without a target the burst
// ends at once (its remaining shells are dropped). A burst under way goes on against a target that
// died, but no new burst starts at a dead one, nor from a dead carrier (see wep_GenericWeapon.h).
//
// Timing (game time) as for the bullet shooter: the cooldown runs from the start of a burst; the first
// shell leaves on the frame after the burst starts. Shells in flight keep flying and land whether or
// not the target lives; when the weapon object is destroyed (a level change replaces it) the shells in
// flight are destroyed with it instead of hanging in the air. Without a MuzzleObject or a
// ProjectilePrefab it fires nothing (one log line, the first time). ReadCooldown is not maintained.
// Firing allocates nothing beyond the objects it creates and the flight list's growth.
#pragma once

#include <vector>

#include "engine/core/FloatCurve.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/run/HealthController.h"
#include "game/weapons/wep_GenericWeapon.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class wep_GenericMortar : public wep_GenericWeapon {
public:
    // One shell in flight.
    struct MortarHelper {
        eng::Handle<eng::SceneObject> Obj;
        eng::Vec3 StartPos;
        eng::Vec3 EndPos;
        float t = 0;
        float tSpeed = 0;
    };

    int team = 0;
    eng::Handle<HealthController> Enemy;
    float StartDelay = 0;
    float Cooldown = 0;
    float Interval = 0;
    float _itv = 0;
    bool Activated = false;
    float ProjectileDeviation = 0;
    eng::Vec2 AirTimeMinMax;  // progress per second: (min, max)
    eng::FloatCurve FlyCurve;
    bool AutoTargeting = false;
    float AutoTargetRadius = 0;
    bool isSalvo = false;
    float SalvoBulletAngle = 0;  // not used by the mortar
    int _firingProj = 0;
    eng::TemplateRef ProjectilePrefab;
    eng::TemplateRef ExplosionPrefab;
    std::vector<MortarHelper> MortarProjs;
    eng::TemplateRef MuzzleEffect;
    eng::Handle<eng::SceneObject> MuzzleObject;

    wep_GenericMortar() = default;
    wep_GenericMortar(const wep_GenericMortar&) = default;

    void Init() override;
    // Starts a burst.
    virtual void Activate();
    // Shells in flight, targeting, cooldown and the burst; every frame.
    virtual void ShooterThink();

    static void Describe(eng::TypeInfo<wep_GenericMortar>& t);

protected:
    void Think() override { ShooterThink(); }
    void OnDestroyed() override;

private:
    void MoveShells();
    void Retarget();
    void FireShell(const eng::Quat* rotation);
    void CreateMuzzleEffect();
    bool CanFire();

    bool reportedBroken_ = false;
};
