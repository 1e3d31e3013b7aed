/*
 * Steps a wanderer in its two modes and checks where it goes. Disc mode picks goals around the
 * start position, while heading mode steers Dir toward a random unit vector; both keep their goal
 * in Trg, so the last test turns both on to see which one wins.
 */
#include "game/weapons/ProjectileWanderer.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "tests/support/TestScene.h"

namespace {

TEST(ProjectileWanderer, DiscModeStaysInsideItsDiscAndAZeroDiscHoldsTheStart) {
    for (const float radius : {3.0f, 0.0f}) {
        SCOPED_TRACE(radius);
        eng::test::TestScene scene{0.05f};
        eng::Time::setTimeScale(1);
        auto& o = scene.Create("Wisp");
        o.transform().setPosition({2, 1, -1});
        auto& w = o.AddComponent<ProjectileWanderer>();
        w.WanderInRadius = true;
        w.MaxRadius = radius;
        w.Speed = 6;
        float farthest = 0;
        // 200 frames of 0.05 s make 10 s, up to 60 units of travel at speed 6, enough to leave a
        // disc of radius 3 if nothing held it.
        for (int i = 0; i < 200; ++i) {
            scene.Step();
            const eng::Vec3 d = o.transform().position() - eng::Vec3{2, 1, -1};
            EXPECT_NEAR(d.y, 0, 1e-4);
            farthest = std::max(farthest, d.magnitude());
        }
        EXPECT_LE(farthest, radius + 1e-3f);
        if (radius > 0) EXPECT_GT(farthest, radius * 0.3f);        // it does roam
        EXPECT_EQ(o.transform().forward(), (eng::Vec3{0, 0, 1}));  // orientation untouched
    }
}

TEST(ProjectileWanderer, RandomHeadingModeDriftsAtItsSpeedAndOverwritesTheDiscGoal) {
    eng::test::TestScene scene{0.05f};
    eng::Time::setTimeScale(1);
    auto& o = scene.Create("Wisp");
    auto& w = o.AddComponent<ProjectileWanderer>();
    w.WanderRandomly = true;
    w.DirChangeInterval = 0.5f;
    w.DirChangeSpeed = 90;
    w.Speed = 4;
    scene.Step();
    EXPECT_NEAR(w.Trg.magnitude(), 1, 1e-4);      // a unit heading, drawn at once
    EXPECT_NEAR(w.Dir.magnitude(), 0.05f, 1e-4);  // a zero Dir grows straight toward it
    const eng::Vec3 before = o.transform().position();
    scene.Step();
    // Dir was only 0.05 long a frame earlier, yet the move is the full 0.2 units: its length does
    // not scale the speed.
    EXPECT_NEAR((o.transform().position() - before).magnitude(), 4 * 0.05f, 1e-4);
    eng::Time::setTimeScale(0);
    const eng::Vec3 paused = o.transform().position();
    scene.Step(10);
    EXPECT_EQ(o.transform().position(), paused);
    eng::Time::setTimeScale(1);

    w.WanderInRadius = true;  // both modes: the heading block overwrites the shared goal
    w.MaxRadius = 5;
    scene.StepSeconds(0.5f);
    // A disc goal could lie up to 5 units out; length 1 shows that Trg holds a heading.
    EXPECT_NEAR(w.Trg.magnitude(), 1, 1e-4);
}

}  // namespace
