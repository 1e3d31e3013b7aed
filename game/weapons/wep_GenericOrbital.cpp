/*
 * Puts a ring of blades around the weapon, moves it frame by frame and removes it again, all
 * driven by OrbiterThink. Projectiles holds the handles of the blades, and OrbitHelpers pairs
 * them, in the same order, with their current directions from the centre. _currDir is turned along
 * with those directions, so Recalculate can rebuild OrbitHelpers from it while a ring is out.
 * DestroyBlades ends a ring and empties both lists, which the next Activate relies on because it
 * appends.
 */
#include "game/weapons/wep_GenericOrbital.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void wep_GenericOrbital::Describe(eng::TypeInfo<wep_GenericOrbital>& t) {
    using W = wep_GenericOrbital;
    t.Field("ReadCooldown", &W::ReadCooldown);
    t.Field("ReadLifespan", &W::ReadLifespan);
    t.Field("Owner", &W::Owner);
    t.Field("Groundlayer", &W::Groundlayer);
    t.Field("ProjMoveHeight", &W::ProjMoveHeight);
    t.Field("Cooldown", &W::Cooldown, eng::Rule().AtLeast(0.01));
    t.Field("Lifespan", &W::Lifespan, eng::Rule().AtLeast(0));
    t.Field("_cd", &W::_cd);
    t.Field("_ls", &W::_ls);
    t.Field("Activated", &W::Activated);
    t.Field("StartContactDamage", &W::StartContactDamage, eng::Rule().AtLeast(0));
    t.Field("StartTickDamage", &W::StartTickDamage, eng::Rule().AtLeast(0));
    t.Field("StartProjectileCount", &W::StartProjectileCount, eng::Rule().Between(0, 100));
    t.Field("_cDmg", &W::_cDmg);
    t.Field("_tDmg", &W::_tDmg);
    t.Field("_projCount", &W::_projCount);
    t.Field("AngularSpeed", &W::AngularSpeed);
    t.Field("OrbitalRadius", &W::OrbitalRadius, eng::Rule().AtLeast(0));
    t.Field("_dirty", &W::_dirty);
    t.Field("_currDir", &W::_currDir);
    t.Field("Projectiles", &W::Projectiles);
    t.Field("ProjectilePrefab", &W::ProjectilePrefab);
    t.Property("ContactDamage", &W::ContactDamage, &W::setContactDamage);
    t.Property("TickDamage", &W::TickDamage, &W::setTickDamage);
    t.Property("ProjectileCount", &W::ProjectileCount, &W::setProjectileCount);
}

// Only the handles are dropped here, no blade is destroyed. _cd is left alone, so its default of 0
// makes the weapon ready at the first countdown.
void wep_GenericOrbital::Init() {
    Projectiles.clear();
    OrbitHelpers.clear();
    InitWeapon();
}

void wep_GenericOrbital::AddProj() {
    ++_projCount;
    _dirty = true;
}

eng::Quat wep_GenericOrbital::AboutUp(float degrees) const {
    return eng::Quat::Euler(transform().up() * degrees);
}

GenericProjectile* wep_GenericOrbital::CreateBlade() {
    if (!ProjectilePrefab) {
        if (!reportedBroken_) {
            reportedBroken_ = true;
            eng::Log::Warning("wep_GenericOrbital on '" + object().name() +
                              "': no ProjectilePrefab; its rings are empty");
        }
        return nullptr;
    }
    eng::Engine& engine = eng::Engine::Current();
    eng::SceneObject* blade =
        engine.Instantiate(*ProjectilePrefab, transform().position(), eng::Quat::identity());
    if (blade == nullptr) return nullptr;
    GenericProjectile* projectile = blade->GetComponent<GenericProjectile>();
    if (projectile == nullptr) {
        // Nothing would ever place or remove it: it would stand where it was made for the whole run.
        if (!reportedBroken_) {
            reportedBroken_ = true;
            eng::Log::Warning("wep_GenericOrbital on '" + object().name() +
                              "': the blade template has no GenericProjectile; no blades");
        }
        engine.Destroy(blade);
        return nullptr;
    }
    // Set here because Recalculate adds blades without calling ArmProjectile; the damages are left
    // to the caller.
    projectile->Owner = Owner;
    projectile->creditId = creditId;
    return projectile;
}

void wep_GenericOrbital::Activate() {
    Activated = true;
    _cd = Cooldown;
    _ls = Lifespan;
    eng::Vec3 d = transform().forward();
    _currDir = d;
    if (_projCount <= 0) return;
    // On an upright weapon four blades give a step of 90 degrees, so they start at 0, 90, 180 and
    // 270 degrees from forward. They stay at the weapon's position until OrbiterThink places them
    // on the next frame.
    const eng::Quat step = AboutUp(360.0f / static_cast<float>(_projCount));
    for (int i = 0; i < _projCount; ++i) {
        GenericProjectile* blade = CreateBlade();
        if (blade == nullptr) continue;
        ArmProjectile(*blade);
        Projectiles.emplace_back(blade);
        OrbitHelpers.push_back({blade, d.normalized()});
        d = step * d;
    }
}

void wep_GenericOrbital::Recalculate() {
    _dirty = false;
    if (!Activated) return;
    // A negative count would turn into a huge size_t without the clamp. With a count of 5 and 3
    // entries, two blades are added below.
    const size_t count = static_cast<size_t>(std::max(_projCount, 0));
    // Missing blades (entries of blades that destroyed themselves still count), at most the missing
    // number per call; a template that makes no blade stops the adding.
    for (size_t missing = count > Projectiles.size() ? count - Projectiles.size() : 0; missing > 0;
         --missing) {
        GenericProjectile* blade = CreateBlade();
        if (blade == nullptr) break;
        Projectiles.emplace_back(blade);
    }
    // Surplus blades after the count was lowered would otherwise stand unplaced and hurt forever.
    eng::Engine& engine = eng::Engine::Current();
    for (size_t i = count; i < Projectiles.size(); ++i)
        if (GenericProjectile* blade = Projectiles[i].get()) engine.Destroy(blade->object());
    if (Projectiles.size() > count) Projectiles.resize(count);

    OrbitHelpers.clear();
    // Must return before the division by count.
    if (count == 0) return;
    // _currDir has turned with the ring, so the first blade keeps its direction and the others
    // shift: going from 3 blades to 4 narrows the spacing from 120 to 90 degrees.
    eng::Vec3 d = _currDir;
    const eng::Quat step = AboutUp(360.0f / static_cast<float>(count));
    for (const auto& entry : Projectiles) {
        if (GenericProjectile* blade = entry.get()) {
            blade->ContactDamage = _cDmg;
            blade->TickDamage = _tDmg;
        }
        OrbitHelpers.push_back({entry, d.normalized()});
        d = step * d;
    }
}

void wep_GenericOrbital::Place(OrbitalHelper& helper) {
    GenericProjectile* blade = helper.Proj.get();
    if (blade == nullptr) return;
    // Offset has length 1, so a changed OrbitalRadius shows on the next placement without _dirty.
    // Over ground at height 2 with ProjMoveHeight 0.5 the blade sits at height 2.5, whatever the
    // height of the orbit point.
    const eng::Vec3 at = transform().position() + helper.Offset * OrbitalRadius;
    const auto hit = GroundUnder(at, Groundlayer);
    blade->transform().setPosition(hit ? *hit + eng::Vec3{0, ProjMoveHeight, 0} : at);
}

void wep_GenericOrbital::DestroyBlades() {
    eng::Engine& engine = eng::Engine::Current();
    for (const auto& entry : Projectiles)
        if (GenericProjectile* blade = entry.get()) engine.Destroy(blade->object());
    Projectiles.clear();
    OrbitHelpers.clear();
}

void wep_GenericOrbital::OrbiterThink() {
    // Both copies are taken before the countdowns, so they show the values the previous frame
    // left.
    ReadCooldown = _cd;
    ReadLifespan = _ls;
    const bool ready = CountDown();
    if (OwnerDead()) {
        // The carrier's corpse lingers; its ring must not go on circling and cutting around it.
        if (Activated) {
            Activated = false;
            DestroyBlades();
        }
        return;
    }
    if (!Activated) {
        // ready stays true while _cd is 0 or less. With Cooldown 3 and Lifespan 5 the next ring
        // goes out on the frame after the old one ends; with 5 and 3 there is a pause of about 2
        // seconds.
        if (ready) Activate();
        return;
    }
    // Comes before the turn so that rebuilt directions are turned and placed in this same frame.
    // Activate does not clear _dirty, so the first ring also passes through here.
    if (_dirty) Recalculate();
    const float dt = eng::Time::deltaTime();
    _ls -= dt;
    const eng::Quat turn = AboutUp(AngularSpeed * dt);
    _currDir = turn * _currDir;
    for (OrbitalHelper& helper : OrbitHelpers) {
        if (!helper.Proj) continue;
        helper.Offset = turn * helper.Offset;
        Place(helper);
    }
    // Tested after the decrease, so a Lifespan of 0 ends the ring on the frame after its
    // activation.
    if (_ls <= 0) {
        Activated = false;
        DestroyBlades();
    }
}

void wep_GenericOrbital::OnDestroyed() {
    DestroyBlades();
}
