/*
 * Drops timed damage zones on the ground and keeps records of the live ones. Each frame it
 * discards records of vanished zones, pushes changed damages to the rest, then runs the countdown
 * and may drop a new zone. The engine's delayed destroy ends a zone; the records only follow it.
 */
#include "game/weapons/wep_GenericArealDenialSpawner.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

void wep_GenericArealDenialSpawner::Describe(eng::TypeInfo<wep_GenericArealDenialSpawner>& t) {
    using W = wep_GenericArealDenialSpawner;
    t.Field("ReadCooldown", &W::ReadCooldown);
    t.Field("Groundlayer", &W::Groundlayer);
    t.Field("Owner", &W::Owner);
    t.Field("Cooldown", &W::Cooldown, eng::Rule().AtLeast(0));
    t.Field("Lifespan", &W::Lifespan, eng::Rule().AtLeast(0));
    t.Field("_cd", &W::_cd);
    t.Field("StartContactDamage", &W::StartContactDamage, eng::Rule().AtLeast(0));
    t.Field("StartTickDamage", &W::StartTickDamage, eng::Rule().AtLeast(0));
    t.Field("DistanceMinMax", &W::DistanceMinMax);
    t.Field("_cDmg", &W::_cDmg);
    t.Field("_tDmg", &W::_tDmg);
    t.Field("_dirty", &W::_dirty);
    t.Field("Projectiles", &W::Projectiles);
    t.Field("ProjectilePrefab", &W::ProjectilePrefab);
    t.Property("ContactDamage", &W::ContactDamage, &W::setContactDamage);
    t.Property("TickDamage", &W::TickDamage, &W::setTickDamage);
}

// Clears the records without destroying the zones: those already dropped live out their time but
// no longer receive damage changes.
void wep_GenericArealDenialSpawner::Init() {
    Projectiles.clear();
    Deniers.clear();
    InitWeapon();
}

void wep_GenericArealDenialSpawner::Recalculate() {
    // One push covers any number of damage changes made since the last frame.
    _dirty = false;
    for (const auto& entry : Projectiles) {
        if (GenericProjectile* zone = entry.get()) {
            zone->ContactDamage = _cDmg;
            zone->TickDamage = _tDmg;
        }
    }
}

void wep_GenericArealDenialSpawner::ForgetGoneZones() {
    // Both lists test their own handles, so neither relies on matching indices in the other.
    std::erase_if(Deniers, [](const ArealDenierHelper& d) { return !d.Obj; });
    std::erase_if(Projectiles, [](const eng::Handle<GenericProjectile>& p) { return !p; });
}

void wep_GenericArealDenialSpawner::DropZone() {
    if (!ProjectilePrefab) {
        if (!reportedBroken_) {
            reportedBroken_ = true;
            eng::Log::Warning("wep_GenericArealDenialSpawner on '" + object().name() +
                              "': no ProjectilePrefab; it drops nothing");
        }
        return;
    }
    eng::Engine& engine = eng::Engine::Current();
    eng::SceneObject* zone = engine.Instantiate(*ProjectilePrefab);
    if (zone == nullptr) return;
    const eng::Transform& self = transform();
    const float r = eng::Random::Range(-1.0f, 1.0f);
    const float f = eng::Random::Range(-1.0f, 1.0f);
    // Normalising removes the length of the random pair, so distance alone decides how far out the
    // zone lands: with DistanceMinMax (2, 6) it is 2 to 6 units along the weapon's own right and
    // forward plane.
    const eng::Vec3 direction = (self.right() * r + self.forward() * f).normalized();
    const float distance = eng::Random::Range(DistanceMinMax.x, DistanceMinMax.y);
    const eng::Vec3 point = self.position() + direction * distance;
    const auto hit = GroundUnder(point, Groundlayer);
    zone->transform().setPosition(hit ? *hit : point);
    // Scheduled before the component check, so a zone without a GenericProjectile also expires.
    engine.Destroy(zone, Lifespan);
    if (GenericProjectile* projectile = zone->GetComponent<GenericProjectile>()) {
        ArmProjectile(*projectile);
        Projectiles.emplace_back(projectile);
        Deniers.push_back({zone, projectile, Lifespan});
    }
}

void wep_GenericArealDenialSpawner::DenierThink() {
    ForgetGoneZones();
    if (_dirty) Recalculate();
    // Copied before the countdown runs, so ReadCooldown shows the value this frame began with.
    ReadCooldown = _cd;
    if (CountDown()) {
        // Reset even when the carrier is dead, so the cycle goes on and a revived carrier waits
        // out the current countdown.
        _cd = Cooldown;
        if (!OwnerDead()) DropZone();
    }
    const float dt = eng::Time::deltaTime();
    // A zone dropped this frame is reduced too: with Lifespan 5 and a 0.02 s frame it ends the
    // frame at 4.98. Reaching zero here removes nothing.
    for (ArealDenierHelper& d : Deniers) d.lifespan -= dt;
}
