/*
 * Moves a projectile in two ways, each switched by its own flag: toward points drawn around its
 * starting position, or along a heading that turns toward directions drawn on a timer. Both keep
 * their aim in Trg, a world point for the first and a direction for the second.
 */
#include "game/weapons/ProjectileWanderer.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
constexpr float kGoalReached = 0.1f;
constexpr float kDegToRad = 3.1415927f / 180.0f;
}  // namespace

void ProjectileWanderer::Describe(eng::TypeInfo<ProjectileWanderer>& t) {
    using W = ProjectileWanderer;
    t.Field("WanderInRadius", &W::WanderInRadius);
    t.Field("MaxRadius", &W::MaxRadius, eng::Rule().AtLeast(0));
    t.Field("WanderRandomly", &W::WanderRandomly);
    t.Field("DirChangeInterval", &W::DirChangeInterval, eng::Rule().AtLeast(0));
    t.Field("DirChangeSpeed", &W::DirChangeSpeed);
    t.Field("Speed", &W::Speed);
    t.Field("Dir", &W::Dir);
    t.Field("Trg", &W::Trg);
    t.Field("StrtPos", &W::StrtPos);
    t.Field("_trgTmr", &W::_trgTmr);
}

void ProjectileWanderer::OnFirstFrame() {
    StrtPos = transform().position();
    // Starting with the goal already reached makes the first wandering update draw a new one,
    // unless the object has moved away.
    Trg = StrtPos;
}

eng::Vec3 ProjectileWanderer::DrawDirection() const {
    const float r = eng::Random::Range(-1.0f, 1.0f);
    const float f = eng::Random::Range(-1.0f, 1.0f);
    return (transform().right() * r + transform().forward() * f).normalized();
}

void ProjectileWanderer::OnUpdate() {
    eng::Transform& t = transform();
    const float dt = eng::Time::deltaTime();
    if (WanderInRadius) {
        if ((Trg - t.position()).magnitude() < kGoalReached) {
            const eng::Vec3 direction = DrawDirection();
            // Goals are offset from the start, not from the current position, so they stay within
            // MaxRadius of it.
            Trg = StrtPos + direction * eng::Random::Range(0.0f, MaxRadius);
        }
        t.setPosition(eng::Vec3::MoveTowards(t.position(), Trg, Speed * dt));
    }
    if (WanderRandomly) {
        _trgTmr -= dt;
        if (_trgTmr <= 0) {
            _trgTmr = DirChangeInterval;
            Trg = DrawDirection();
        }
        // DirChangeSpeed is in degrees a second: 90 over 0.02 seconds allows 1.8 degrees, about
        // 0.031 radians.
        Dir = eng::Vec3::RotateTowards(Dir, Trg, DirChangeSpeed * kDegToRad * dt, dt);
        // Normalizing keeps the pace at Speed whatever the length of Dir; a zero Dir moves
        // nothing.
        if (Dir.sqrMagnitude() > 0) t.setPosition(t.position() + Dir.normalized() * (Speed * dt));
    }
}
