/*
 * Fires bursts of projectiles, either one by one at an interval or all at once as a fan. Each
 * frame ShooterThink aims, which also refreshes Enemy, and advances the cooldown; when ready it
 * activates a burst, and later frames spend _firingProj until the burst ends. _cd times the start
 * of bursts, while _itv times the shots inside one.
 */
#include "game/weapons/wep_GenericBulletShooter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/run/LevelManager.h"

namespace {
constexpr float kPi = 3.1415927f;
// Needed because an Interval of 0 never brings _itv back up to zero, so without a limit the whole
// burst would leave in one frame. Shots over the limit wait for the next frame.
constexpr int kMaxShotsPerFrame = 64;  // a burst's shots in one frame at most, whatever the interval
}  // namespace

void wep_GenericBulletShooter::Describe(eng::TypeInfo<wep_GenericBulletShooter>& t) {
    using W = wep_GenericBulletShooter;
    t.Field("team", &W::team);
    t.Field("ReadCooldown", &W::ReadCooldown);
    t.Field("Owner", &W::Owner);
    t.Field("StartDelay", &W::StartDelay, eng::Rule().AtLeast(0));
    t.Field("Cooldown", &W::Cooldown, eng::Rule().AtLeast(0.01));
    t.Field("Interval", &W::Interval, eng::Rule().AtLeast(0));
    t.Field("_cd", &W::_cd);
    t.Field("_itv", &W::_itv);
    t.Field("Activated", &W::Activated);
    t.Field("StartContactDamage", &W::StartContactDamage, eng::Rule().AtLeast(0));
    t.Field("StartTickDamage", &W::StartTickDamage, eng::Rule().AtLeast(0));
    t.Field("StartProjectileCount", &W::StartProjectileCount, eng::Rule().Between(1, 100));
    t.Field("autoaimInSector", &W::autoaimInSector);
    t.Field("autoaimInSectorRadians", &W::autoaimInSectorRadians);
    t.Field("Enemy", &W::Enemy);
    t.Field("Targetfinder", &W::Targetfinder);
    t.Field("ShootIfNoEnemy", &W::ShootIfNoEnemy);
    t.Field("isSalvo", &W::isSalvo);
    t.Field("SalvoBulletAngle", &W::SalvoBulletAngle);
    t.Field("_cDmg", &W::_cDmg);
    t.Field("_tDmg", &W::_tDmg);
    t.Field("_projCount", &W::_projCount);
    t.Field("_firingProj", &W::_firingProj);
    t.Field("_dirty", &W::_dirty);
    t.Field("ProjectilePrefab", &W::ProjectilePrefab);
    t.Field("MuzzleEffect", &W::MuzzleEffect);
    t.Field("MuzzleObject", &W::MuzzleObject);
    t.Field("AttackAnimationNumber", &W::AttackAnimationNumber);
    t.Property("ContactDamage", &W::ContactDamage, &W::setContactDamage);
    t.Property("TickDamage", &W::TickDamage, &W::setTickDamage);
    t.Property("ProjectileCount", &W::ProjectileCount, &W::setProjectileCount);
}

void wep_GenericBulletShooter::Init() {
    InitWeapon();
    // StartDelay holds back only the first burst; after that Activate sets _cd from Cooldown.
    _cd = StartDelay;
    // An owner's team replaces the configured one, which stands only when there is no owner.
    if (const HealthController* owner = Owner.get()) team = owner->team;
    // Converted once here, so a later change of autoaimInSector has no effect until Init runs
    // again.
    autoaimInSectorRadians = autoaimInSector / 180.0f * kPi;
}

void wep_GenericBulletShooter::Activate() {
    Activated = true;
    // The countdown ran past zero within this frame by up to one frame's time: that overshoot counts
    // toward the next cooldown, so the firing rate does not drop with longer frames.
    const float overshoot = std::clamp(_cd, -eng::Time::deltaTime(), 0.0f);
    _cd = Cooldown + overshoot;
    _itv = 0;
    // The count is fixed for the burst here; a change of _projCount applies from the next one.
    _firingProj = _projCount;
}

// Returns the level direction to the nearest target inside the sector, or the level forward when
// there is none. It also sets Enemy, but without a target finder it leaves Enemy as it was.
eng::Vec3 wep_GenericBulletShooter::Aim() {
    const eng::Transform& self = transform();
    const eng::Vec3 forward = self.forward();
    eng::Vec3 aim{forward.x, 0, forward.z};
    const wep_TargetFinder* finder = Targetfinder.get();
    if (finder == nullptr) return aim;

    // Half the sector lies on each side of forward: for 90 degrees this is cos 45°, about 0.707,
    // and a target passes when its dot product with forward is larger.
    const float inSector = std::cos(autoaimInSectorRadians * 0.5f);
    const eng::Vec3 at = self.position();
    HealthController* nearest = nullptr;
    float nearestSq = 0;
    eng::Vec3 nearestDir;
    for (const auto& entry : finder->Targets) {
        HealthController* hc = entry.get();
        if (hc == nullptr) continue;
        eng::Vec3 offset = hc->transform().position() - at;
        offset.y = 0;
        const eng::Vec3 dir = offset.normalized();
        if (!(inSector < eng::Vec3::Dot(dir, forward))) continue;
        const float sq = offset.sqrMagnitude();
        if (nearest == nullptr || sq < nearestSq) {
            nearest = hc;
            nearestSq = sq;
            nearestDir = dir;
        }
    }
    // Cleared to null when nobody is in the sector, which holds back new bursts unless
    // ShootIfNoEnemy is set.
    Enemy = nearest;
    return nearest ? nearestDir : aim;
}

void wep_GenericBulletShooter::ShooterThink() {
    // Must come before the activation test below, which reads the Enemy set here.
    const eng::Vec3 aim = Aim();
    // Runs during a burst as well, so the cooldown is measured from the start of one burst to the
    // start of the next.
    const bool ready = CountDown();

    if (!Activated) {
        // While there is no enemy the elapsed cooldown is kept, so a burst activates on the first
        // frame one appears. Its first shot leaves on a later frame, once _itv drops below 0.
        if (ready && (ShootIfNoEnemy || Enemy) && !OwnerDead()) Activate();
        return;
    }
    if (_firingProj <= 0) {  // a burst emptied from outside
        Activated = false;
        return;
    }
    if (OwnerDead()) {  // the carrier died mid-burst: the rest of the burst is dropped
        _firingProj = 0;
        Activated = false;
        return;
    }
    _itv -= eng::Time::deltaTime();
    if (_itv >= 0) return;

    if (!isSalvo) {
        // Every shot whose time came within this frame leaves now: a frame longer than the interval
        // does not stretch the burst.
        for (int n = 0; _itv < 0 && _firingProj > 0 && n < kMaxShotsPerFrame; ++n) {
            _itv += Interval;
            // Spent before firing, so a shooter that cannot create projectiles still finishes its
            // burst.
            --_firingProj;
            FireProjectile(aim);
            CreateMuzzleEffect();
        }
        // The last shot ends the burst: the next one may start as soon as the cooldown allows.
        if (_firingProj <= 0) Activated = false;
        return;
    }
    _itv += Interval;
    const eng::Vec3 up = transform().up();
    for (int i = 0; i < _firingProj; ++i) {
        if (i == 0) {
            FireProjectile(aim);
            continue;
        }
        const int steps = (i + 1) / 2;  // ceil(i / 2)
        // Odd shots go to the negative side and even ones to the positive, one step wider per
        // pair. With SalvoBulletAngle 10, five shots fly at 0, -10, 10, -20 and 20 degrees; four
        // leave out the last, so an even count leans to the negative side.
        const float angle = (i % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(steps) * SalvoBulletAngle;
        FireProjectile(eng::Quat::Euler(up * angle) * aim);
    }
    // One muzzle effect for the whole fan, while the one-by-one mode makes one per shot.
    CreateMuzzleEffect();
    _firingProj = 0;
    Activated = false;
}

bool wep_GenericBulletShooter::CanFire() {
    return MuzzleReady(MuzzleObject, ProjectilePrefab, "wep_GenericBulletShooter", reportedBroken_);
}

void wep_GenericBulletShooter::FireProjectile(const eng::Vec3& direction) {
    if (!CanFire()) return;
    const eng::Vec3 from = MuzzleObject->transform().position();
    eng::SceneObject* shot = eng::Engine::Current().Instantiate(
        *ProjectilePrefab, from, eng::Quat::LookRotation(direction, eng::Vec3::up()));
    if (shot == nullptr) return;

    // Without a run or a player only the aim and animation are skipped; the projectile is still
    // armed below.
    if (const LevelManager* run = LevelManager::Instance.get()) {
        if (PlayerController* player = run->player.get()) {
            player->SetTargetAim(shot->transform());
            player->PlayAttackAnimation(AttackAnimationNumber);
        }
    }
    // An object without a GenericProjectile stays in the scene but gets no damage or team from
    // here.
    if (GenericProjectile* projectile = shot->GetComponent<GenericProjectile>())
        ArmProjectile(*projectile, team);
}

void wep_GenericBulletShooter::CreateMuzzleEffect() {
    // Tied to the projectile template, so a shooter with none set shows no muzzle effect either.
    if (ProjectilePrefab) SpawnAtMuzzle(MuzzleEffect, MuzzleObject.get());
}
