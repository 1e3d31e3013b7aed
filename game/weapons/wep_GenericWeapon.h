// What the generic weapon families (bullet shooter, mortar, orbital, area denial) share: the carrier,
// the start and working damages, the projectile count, the dirty flag, the cooldown countdown and the
// arming of the projectiles they create. A family derives from it, runs InitWeapon() from its own Init
// and its think operation from Think(), and describes the shared fields it uses in its own Describe,
// in its own field order (this base is not a content type by itself).
//
// The pattern every family follows:
//   - First frame: Init (overridable) runs; it calls InitWeapon(), which copies StartContactDamage,
//     StartTickDamage and StartProjectileCount into _cDmg, _tDmg and _projCount, sets _dirty, and, when
//     Owner is unset, takes the first HealthController on the weapon's object or its ancestors; it
//     also looks up the loadout item the weapon belongs to, whose kills its projectiles count.
//   - Every frame: Think() runs the family's think operation (ShooterThink, OrbiterThink, ...).
//   - ContactDamage, TickDamage and ProjectileCount read the working values; writing stores the value
//     and sets _dirty (families that keep live projectiles push the values into them when they find it
//     set). New projectiles always take the current working values through ArmProjectile.
//   - _cd counts down by the game frame time every frame, whether or not the weapon fires; the weapon
//     is ready when it is 0 or less after the decrease (CountDown()). A paused game freezes it.
//   - A weapon whose carrier is dead (OwnerDead(): an Owner whose health fraction is 0 or less) starts
//     no burst and fires nothing. The carrier's object lingers for a while after its death; its
//     weapons must not go on shooting from the corpse. A weapon without an owner fires freely.
// Families without a projectile count (area denial) leave the count fields alone and do not describe
// them; ReadCooldown is a designer-visible copy that each family maintains or not as it says.
#pragma once

#include <optional>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/run/HealthController.h"
#include "game/weapons/GenericProjectile.h"

class wep_GenericWeapon : public eng::Component {
public:
    float ReadCooldown = 0;
    eng::Handle<HealthController> Owner;
    float StartContactDamage = 0;
    float StartTickDamage = 0;
    int StartProjectileCount = 0;
    float _cd = 0;
    float _cDmg = 0;
    float _tDmg = 0;
    int _projCount = 0;
    bool _dirty = false;
    int creditId = -1;  // the loadout item its kills count for (WeaponCredit), found at the first frame

    float ContactDamage() const { return _cDmg; }
    void setContactDamage(float value) {
        _cDmg = value;
        _dirty = true;
    }
    float TickDamage() const { return _tDmg; }
    void setTickDamage(float value) {
        _tDmg = value;
        _dirty = true;
    }
    int ProjectileCount() const { return _projCount; }
    void setProjectileCount(int value) {
        _projCount = value;
        _dirty = true;
    }

    // The carrier exists and its health fraction is 0 or less.
    bool OwnerDead() const;

    // Gives a new projectile the weapon's owner and working damages (and, for families with a side,
    // the side).
    void ArmProjectile(GenericProjectile& projectile) const;
    void ArmProjectile(GenericProjectile& projectile, int side) const;

    virtual void Init() { InitWeapon(); }

protected:
    wep_GenericWeapon() = default;
    wep_GenericWeapon(const wep_GenericWeapon&) = default;

    // The shared first-frame steps (see the top of this file).
    void InitWeapon();
    // _cd minus the frame time; true when the weapon is ready (0 or less).
    bool CountDown();
    // The family's think operation.
    virtual void Think() = 0;

    // Muzzle-fired families: true when both the muzzle and the projectile template are set; otherwise
    // logs one line the first time (`reported` remembers it) naming the family and what is missing.
    bool MuzzleReady(const eng::Handle<eng::SceneObject>& muzzle, const eng::TemplateRef& prefab,
                     const char* family, bool& reported) const;
    // The ground probe of the families that put things on the ground: a ray from 50 units above
    // `point`, straight down, 100 units long, against `ground`, triggers ignored. The hit point, or
    // nothing.
    static std::optional<eng::Vec3> GroundUnder(const eng::Vec3& point, eng::LayerMask ground);
    // Creates `effect`, when set, at the muzzle's position and rotation.
    static void SpawnAtMuzzle(const eng::TemplateRef& effect, const eng::SceneObject* muzzle);

    void OnFirstFrame() override { Init(); }
    void OnUpdate() override { Think(); }
};
