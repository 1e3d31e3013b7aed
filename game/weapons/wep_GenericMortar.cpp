/*
 * Advances the shells in flight, picks a target and fires bursts at it, all from one ShooterThink
 * call per frame. FireShell creates a shell object and appends a record of its path to
 * MortarProjs; MoveShells then drives the object from that record alone, so a target that moves or
 * vanishes does not change the landing point. Firing dereferences Enemy, which is why ShooterThink
 * tests it after Retarget and before a shot can reach FireShell.
 */
#include "game/weapons/wep_GenericMortar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/enemies/EnemyController.h"
#include "game/weapons/GenericProjectile.h"

namespace eng {
// The curve's description lives with the particle modules that share it.
void Describe(TypeInfo<CurveKey>& t);
void Describe(TypeInfo<FloatCurve>& t);
}  // namespace eng

// The three properties reach the same storage as _cDmg, _tDmg and _projCount, but through setters
// that also set _dirty. MortarProjs is not registered; it is flight state that starts empty in
// Init.
void wep_GenericMortar::Describe(eng::TypeInfo<wep_GenericMortar>& t) {
    using W = wep_GenericMortar;
    t.Field("team", &W::team);
    t.Field("ReadCooldown", &W::ReadCooldown);
    t.Field("Owner", &W::Owner);
    t.Field("Enemy", &W::Enemy);
    t.Field("StartDelay", &W::StartDelay, eng::Rule().AtLeast(0));
    t.Field("Cooldown", &W::Cooldown, eng::Rule().AtLeast(0.01));
    t.Field("Interval", &W::Interval, eng::Rule().AtLeast(0));
    t.Field("_cd", &W::_cd);
    t.Field("_itv", &W::_itv);
    t.Field("Activated", &W::Activated);
    t.Field("StartContactDamage", &W::StartContactDamage, eng::Rule().AtLeast(0));
    t.Field("StartTickDamage", &W::StartTickDamage, eng::Rule().AtLeast(0));
    t.Field("StartProjectileCount", &W::StartProjectileCount, eng::Rule().Between(1, 100));
    t.Field("ProjectileDeviation", &W::ProjectileDeviation, eng::Rule().AtLeast(0));
    t.Field("AirTimeMinMax", &W::AirTimeMinMax);
    t.Field("FlyCurve", &W::FlyCurve);
    t.Field("AutoTargeting", &W::AutoTargeting);
    t.Field("AutoTargetRadius", &W::AutoTargetRadius, eng::Rule().AtLeast(0));
    t.Field("isSalvo", &W::isSalvo);
    t.Field("SalvoBulletAngle", &W::SalvoBulletAngle);
    t.Field("_cDmg", &W::_cDmg);
    t.Field("_tDmg", &W::_tDmg);
    t.Field("_projCount", &W::_projCount);
    t.Field("_firingProj", &W::_firingProj);
    t.Field("_dirty", &W::_dirty);
    t.Field("ProjectilePrefab", &W::ProjectilePrefab);
    t.Field("ExplosionPrefab", &W::ExplosionPrefab);
    t.Field("MuzzleEffect", &W::MuzzleEffect);
    t.Field("MuzzleObject", &W::MuzzleObject);
    t.Property("ContactDamage", &W::ContactDamage, &W::setContactDamage);
    t.Property("TickDamage", &W::TickDamage, &W::setTickDamage);
    t.Property("ProjectileCount", &W::ProjectileCount, &W::setProjectileCount);
}

void wep_GenericMortar::Init() {
    InitWeapon();
    _cd = StartDelay;
    // Copying a weapon copies this list too, so without the clear a copy would steer and destroy
    // the shells of its source.
    MortarProjs.clear();
    // Has to follow InitWeapon, which may only now have found the Owner; the owner's side replaces
    // the configured team.
    if (const HealthController* owner = Owner.get()) team = owner->team;
}

void wep_GenericMortar::Activate() {
    Activated = true;
    _cd = Cooldown;
    _itv = 0;
    // Copied, so a later change of _projCount waits for the next burst.
    _firingProj = _projCount;
}

void wep_GenericMortar::MoveShells() {
    const float dt = eng::Time::deltaTime();
    eng::Engine& engine = eng::Engine::Current();
    for (size_t i = 0; i < MortarProjs.size();) {
        MortarHelper& shell = MortarProjs[i];
        shell.t += shell.tSpeed * dt;
        // Only the ground track is clamped; the curve and the landing test use the raw progress.
        // At rate 0.5 with frames of 0.25 seconds t grows by 0.125: after eight frames it is 1 and
        // the shell still flies, on the ninth it is 1.125 and the shell bursts at EndPos raised by
        // FlyCurve(1.125).
        const eng::Vec3 at = eng::Vec3::Lerp(shell.StartPos, shell.EndPos, std::clamp(shell.t, 0.0f, 1.0f)) +
                             eng::Vec3::up() * FlyCurve.Evaluate(shell.t);
        eng::SceneObject* obj = shell.Obj.get();
        if (obj != nullptr) obj->transform().setPosition(at);
        if (!(shell.t > 1)) {
            ++i;
            continue;
        }
        // Runs even when the shell object is already gone, so the burst still happens at the
        // landing point. The blast takes the working damages of this moment, not those at firing.
        if (ExplosionPrefab) {
            if (eng::SceneObject* blast = engine.Instantiate(*ExplosionPrefab, at, eng::Quat::identity()))
                if (auto* projectile = blast->GetComponentInChildren<GenericProjectile>())
                    ArmProjectile(*projectile, team);
        }
        if (obj != nullptr) engine.Destroy(obj);
        // The next record slides into index i, so i is not advanced; the reference shell must not
        // be used after this.
        MortarProjs.erase(MortarProjs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void wep_GenericMortar::Retarget() {
    const HealthController* current = Enemy.get();
    // A living target is kept however far away it gets; the radius only limits the choice of a new
    // one.
    if ((current != nullptr && current->GetHealthPercent() > 0) || !AutoTargeting) return;
    const eng::Vec3 at = transform().position();
    const float limitSq = AutoTargetRadius * AutoTargetRadius;
    HealthController* best = nullptr;
    float bestSq = 0;
    for (EnemyController* enemy : EnemyController::enemies) {
        HealthController* hc = enemy != nullptr ? enemy->healthController.get() : nullptr;
        if (hc == nullptr || !(hc->GetHealthPercent() > 0)) continue;
        const float sq = (enemy->transform().position() - at).sqrMagnitude();
        if (!(sq < limitSq)) continue;
        if (best == nullptr || sq < bestSq) {
            best = hc;
            bestSq = sq;
        }
    }
    if (best != nullptr) Enemy = best;
}

void wep_GenericMortar::ShooterThink() {
    // Counted ahead of the early returns, so the cooldown also runs without a target; once it is
    // over, a burst starts in the same frame a target is found.
    const bool ready = CountDown();
    MoveShells();
    Retarget();
    const HealthController* target = Enemy.get();
    if (target == nullptr) {
        Activated = false;
        return;
    }
    if (!Activated) {
        // No burst at a corpse (it lingers until removed) nor from a dead carrier.
        if (ready && target->GetHealthPercent() > 0 && !OwnerDead()) Activate();
        return;
    }
    if (_firingProj <= 0 || OwnerDead()) {
        _firingProj = 0;
        Activated = false;
        return;
    }
    // With Interval 0.25 and frames of 0.1 seconds, _itv drops to -0.1 and fires, is raised to
    // 0.15, falls to 0.05, then to -0.05 and fires again. Adding Interval instead of assigning it
    // keeps the overshoot. At most one shell, or one salvo, leaves per frame.
    _itv -= eng::Time::deltaTime();
    if (_itv >= 0) return;
    _itv += Interval;

    if (!isSalvo) {
        // Counted before the attempt, so a shell that cannot be created still uses up its place in
        // the burst.
        --_firingProj;
        const eng::Quat rotation = transform().rotation();
        FireShell(&rotation);
        CreateMuzzleEffect();
        return;
    }
    for (int i = 0; i < _firingProj; ++i) FireShell(nullptr);
    CreateMuzzleEffect();
    _firingProj = 0;
}

bool wep_GenericMortar::CanFire() {
    return MuzzleReady(MuzzleObject, ProjectilePrefab, "wep_GenericMortar", reportedBroken_);
}

void wep_GenericMortar::FireShell(const eng::Quat* rotation) {
    if (!CanFire()) return;
    const eng::Vec3 from = MuzzleObject->transform().position();
    eng::Engine& engine = eng::Engine::Current();
    eng::SceneObject* shell = rotation != nullptr ? engine.Instantiate(*ProjectilePrefab, from, *rotation)
                                                  : engine.Instantiate(*ProjectilePrefab);
    if (shell == nullptr) return;
    if (rotation == nullptr) shell->transform().setPosition(from);
    if (GenericProjectile* projectile = shell->GetComponent<GenericProjectile>())
        ArmProjectile(*projectile, team);

    MortarHelper record;
    record.Obj = shell;
    record.StartPos = shell->transform().position();
    const float a = eng::Random::Range(-ProjectileDeviation, ProjectileDeviation);
    const float b = eng::Random::Range(-ProjectileDeviation, ProjectileDeviation);
    const eng::Transform& self = transform();
    // The two offsets are drawn independently, so the scatter fills a square: a deviation of 3 can
    // land a shell about 4.24 from the target, at a corner.
    record.EndPos = Enemy->transform().position() + self.forward() * a + self.right() * b;
    record.tSpeed = eng::Random::Range(AirTimeMinMax.x, AirTimeMinMax.y);
    record.t = 0;
    MortarProjs.push_back(record);
}

void wep_GenericMortar::CreateMuzzleEffect() {
    SpawnAtMuzzle(MuzzleEffect, MuzzleObject.get());
}

void wep_GenericMortar::OnDestroyed() {
    eng::Engine& engine = eng::Engine::Current();
    for (const MortarHelper& shell : MortarProjs)
        if (eng::SceneObject* obj = shell.Obj.get()) engine.Destroy(obj);
    MortarProjs.clear();
}
