/*
 * Steers an agent toward its target every frame while a timed sequence counts out its life. The
 * first frame settles the target and draws the lifetime; from then on enabling starts the timer
 * and disabling stops it. When the timer runs out the object is destroyed and a Spawner, if found,
 * places the next agent.
 */
#include "game/crowdtest/SimplestAI.h"

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics2d/RigidBody2D.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/crowdtest/Spawner.h"
#include "game/run/LevelManager.h"

float SimplestAI::GlobalSpeed = 0;
bool SimplestAI::UseGlobalSpeed = false;

void SimplestAI::Describe(eng::TypeInfo<SimplestAI>& t) {
    t.Field("NMA", &SimplestAI::NMA);
    t.Field("RB", &SimplestAI::RB);
    t.Field("RB2D", &SimplestAI::RB2D);
    t.Field("Target", &SimplestAI::Target);
    t.Field("Speed", &SimplestAI::Speed);
    t.Field("ProjectPlane", &SimplestAI::ProjectPlane);
    t.Field("lifetime", &SimplestAI::lifetime);
}

eng::Vec3 SimplestAI::RunDirection(const eng::Vec3& from, const eng::Vec3& target, const eng::Vec3& plane) {
    const eng::Vec3 d = (target - from).normalized();
    const float nn = eng::Vec3::Dot(plane, plane);
    // The normal need not have unit length, since dividing by nn cancels it: d (0.6, 0.8, 0) with
    // plane (0, 2, 0) gives 1.6 / 4 = 0.4 and the result (0.6, 0, 0). A zero normal skips the
    // projection and the division by zero.
    if (!(nn > 1e-12f)) return d;
    return d - plane * (eng::Vec3::Dot(d, plane) / nn);
}

void SimplestAI::OnFirstFrame() {
    if (!Target) {
        if (LevelManager* run = LevelManager::Instance.get()) {
            if (PlayerController* p = run->player.get()) Target = &p->object();
        }
    }
    // An inclusive integer range [20, 59] is drawn from [20, 60).
    lifetime = static_cast<float>(eng::Random::Range(20, 60));
    // Until this is set OnEnable starts nothing, so no timer runs on the undrawn default lifetime.
    drawn_ = true;
    StartTimer();
}

void SimplestAI::OnEnable() {
    // Re-enabled after a disable: the lifetime runs again from its start.
    if (drawn_) StartTimer();
}

void SimplestAI::OnDisable() {
    StopSequence(timer_);
}

void SimplestAI::StartTimer() {
    // Ending the earlier sequence first keeps one agent from having two timers, and so two
    // replacements.
    StopSequence(timer_);
    timer_ = StartSequence(DeathTimer());
}

eng::Sequence SimplestAI::DeathTimer() {
    co_await eng::Wait::Seconds(lifetime);
    // A disabled agent drops out of EnemyCounterTMP's count.
    setEnabled(false);
    eng::Engine& engine = eng::Engine::Current();
    engine.Destroy(&object());
    if (Spawner* s = engine.FindFirst<Spawner>()) s->SpawnOne();
}

void SimplestAI::OnUpdate() {
    const eng::SceneObject* target = Target.get();
    if (target == nullptr) return;
    const float s = CurrentSpeed();
    const eng::Vec3 d = RunDirection(transform().position(), target->transform().position(), ProjectPlane);
    if (eng::NavMeshAgent* agent = NMA.get()) {
        // Move takes an offset, hence the frame time; the bodies below take a velocity.
        agent->Move(d * (s * eng::Time::deltaTime()));
        return;
    }
    if (eng::RigidBody* body = RB.get()) {
        body->setVelocity(d * s);
        // A zero direction has no heading to face, so the old rotation stays.
        if (d.sqrMagnitude() > 1e-12f) transform().setRotation(eng::Quat::LookRotation(d));
    }
    if (eng::RigidBody2D* body = RB2D.get()) body->setVelocity(eng::Vec2(d.x * s, d.y * s));
}
