/*
 * Supplies the steps the weapon families have in common, from copying the start values and
 * counting the cooldown to arming projectiles and probing the ground. InitWeapon has to run before
 * the rest, since ArmProjectile hands out the owner, credit and working damages it fills in.
 */
#include "game/weapons/wep_GenericWeapon.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "game/weapons/WeaponCredit.h"

// Overwrites working values written before the first frame, while an Owner set beforehand is kept.
void wep_GenericWeapon::InitWeapon() {
    _cDmg = StartContactDamage;
    _tDmg = StartTickDamage;
    _projCount = StartProjectileCount;
    _dirty = true;
    if (!Owner) Owner = GetComponentInParent<HealthController>();
    creditId = WeaponCredit::For(object());
}

bool wep_GenericWeapon::CountDown() {
    _cd -= eng::Time::deltaTime();
    // _cd is not stopped at zero, so the answer stays true on every frame until the family sets
    // _cd again.
    return _cd <= 0;
}

bool wep_GenericWeapon::OwnerDead() const {
    const HealthController* owner = Owner.get();
    return owner != nullptr && owner->GetHealthPercent() <= 0;
}

void wep_GenericWeapon::ArmProjectile(GenericProjectile& projectile) const {
    projectile.Owner = Owner;
    projectile.ContactDamage = _cDmg;
    projectile.TickDamage = _tDmg;
    projectile.creditId = creditId;
}

// The overload without a side leaves the projectile's team untouched.
void wep_GenericWeapon::ArmProjectile(GenericProjectile& projectile, int side) const {
    ArmProjectile(projectile);
    projectile.team = side;
}

bool wep_GenericWeapon::MuzzleReady(const eng::Handle<eng::SceneObject>& muzzle,
                                    const eng::TemplateRef& prefab, const char* family,
                                    bool& reported) const {
    if (muzzle && prefab) return true;
    if (!reported) {
        reported = true;
        // When both are missing, only the muzzle is named.
        eng::Log::Warning(std::string(family) + " on '" + object().name() + "': no " +
                          (muzzle ? "ProjectilePrefab" : "MuzzleObject") + "; it does not fire");
    }
    return false;
}

void wep_GenericWeapon::SpawnAtMuzzle(const eng::TemplateRef& effect, const eng::SceneObject* muzzle) {
    if (!effect || muzzle == nullptr) return;
    eng::Engine::Current().Instantiate(*effect, muzzle->transform().position(),
                                       muzzle->transform().rotation());
}

std::optional<eng::Vec3> wep_GenericWeapon::GroundUnder(const eng::Vec3& point, eng::LayerMask ground) {
    constexpr float kRise = 50;
    constexpr float kLength = 100;
    // Starting above the point also finds ground higher than it: for a point at height 3 the ray
    // covers heights 53 down to -47.
    const auto hit = eng::PhysicsWorld::Get().Raycast(point + eng::Vec3{0, kRise, 0}, {0, -1, 0}, kLength,
                                                      ground, eng::TriggerOption::Ignore);
    if (!hit) return std::nullopt;
    return hit->point;
}
