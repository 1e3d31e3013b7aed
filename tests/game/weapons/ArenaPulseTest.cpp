#include "game/ArenaPulse.h"

#include <gtest/gtest.h>

#include "game/enemies/EnemyController.h"
#include "game/run/HealthController.h"
#include "tests/support/TestScene.h"

namespace {

// A pulse of period 0.44 s beside an enemy that cannot die, over 8.8 s: 20 beats at 10, 60 and 144
// frames a second (the countdown carries its overshoot over; a beat waiting for whole frames of 0.1 s
// would come every 0.5 s, 17 times).
TEST(ArenaPulse, TheBeatKeepsItsPeriodAtAnyFrameRate) {
    for (const float frame : {1.0f / 144.0f, 1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(frame);
        EnemyController::enemies.clear();
        eng::test::TestScene scene(frame);
        auto& pulse = scene.Spawn<arena::ArenaPulse>("Pulse");
        pulse.period = 0.44f;
        pulse.radius = 3;
        pulse.damage = 1;
        auto& target = scene.Create("Enemy");
        target.transform().setPosition({1, 0, 0});
        auto& enemy = target.AddComponent<EnemyController>();  // first: the health controller needs it
        auto& health = target.AddComponent<HealthController>();
        health.MaxHP = health.currentHP = 1000;
        enemy.healthController = &health;
        scene.StepSeconds(8.8f + 0.5f * frame);
        EXPECT_NEAR(1000 - health.currentHP, 20, 1);
    }
    EnemyController::enemies.clear();
}

}  // namespace
