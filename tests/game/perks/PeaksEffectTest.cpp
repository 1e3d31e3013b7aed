// The rising spikes: random delays, heights and speeds drawn on the first frame, movement by physics
// steps, and the sinking after Stop, which ends the rising first.
#include "game/perks/PeaksEffect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Time.h"
#include "tests/support/TestScene.h"

namespace {

struct Peaks : ::testing::Test {
    eng::test::TestScene scene{0.02f};
    std::vector<eng::SceneObject*> spikes;

    void SetUp() override { eng::Time::setTimeScale(1); }

    // An effect over `count` spikes standing at height y, set up before its first frame.
    PeaksEffect& Make(int count, float y, const std::function<void(PeaksEffect&)>& setup = {}) {
        auto& zone = scene.Create("Zone");
        auto& effect = zone.AddComponent<PeaksEffect>();
        for (int i = 0; i < count; ++i) {
            spikes.push_back(&scene.Create("Spike", &zone));
            spikes.back()->transform().setPosition({static_cast<float>(i), y, 0});
            effect.peaks.emplace_back(spikes.back());
        }
        if (setup) setup(effect);
        return effect;
    }
    float Height(size_t i) const { return spikes[i]->transform().position().y; }
};

TEST_F(Peaks, DefaultSpikesWaitASecondThenRiseToTheirWorldHeightAndStop) {
    PeaksEffect& effect = Make(3, 2.0f);
    scene.Step();
    ASSERT_EQ(effect.peaksData.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Peak& p = effect.peaksData[i];
        EXPECT_GE(p.startTime, 1);
        EXPECT_LE(p.startTime, 2);
        EXPECT_GE(p.maxHeight, 5);
        EXPECT_LE(p.maxHeight, 15);
        EXPECT_EQ(p.start_position_y, 2);
        // Turned about the vertical through itself: still upright, still in place.
        EXPECT_NEAR(spikes[i]->transform().up().y, 1, 1e-5f);
        EXPECT_EQ(spikes[i]->transform().position().x, static_cast<float>(i));
    }
    scene.StepSeconds(0.98f);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Height(i), 2);
    // At most 13 units at 1 u/s after 2 s of delay: everything is up well within 16 s.
    scene.StepSeconds(16);
    EXPECT_FALSE(effect.rising());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(Height(i), effect.peaksData[i].maxHeight);
        EXPECT_LT(Height(i), effect.peaksData[i].maxHeight + effect.peaksData[i].speed * 0.02f + 1e-4f);
    }
}

TEST_F(Peaks, ASpikeAlreadyAboveItsHeightNeverRisesAndStopBeforeTheFirstFrameDoesNothing) {
    PeaksEffect& effect = Make(2, 20.0f, [](PeaksEffect& e) { e.minTime = e.maxTime = 0.1f; });
    effect.Stop();  // no records yet
    scene.Step();
    EXPECT_TRUE(effect.rising());
    scene.StepSeconds(0.2f);
    EXPECT_FALSE(effect.rising());
    EXPECT_EQ(Height(0), 20);
    EXPECT_EQ(Height(1), 20);
}

// Stop while one spike is still waiting and one is rising: the rising one sinks back to where it
// started, the waiting one never moves.
TEST_F(Peaks, StopEndsTheRisingAndSinksTheRisenSpikesBack) {
    PeaksEffect& effect = Make(2, 0.5f, [](PeaksEffect& e) {
        e.minTime = e.maxTime = 0.5f;  // nobody moves in the first pass
        e.minHeight = e.maxHeight = 5;
        e.minSpeed = e.maxSpeed = 2;
    });
    scene.Step();
    effect.peaksData[0].startTime = 0;
    effect.peaksData[1].startTime = 100;  // still waiting when Stop comes
    scene.StepSeconds(0.5f);
    const float risen = Height(0);
    EXPECT_GT(risen, 1.4f);
    EXPECT_EQ(Height(1), 0.5f);

    effect.Stop();
    EXPECT_FALSE(effect.rising());
    scene.StepSeconds(0.2f);
    EXPECT_LT(Height(0), risen - 0.3f);
    scene.StepSeconds(1.0f);
    EXPECT_LE(Height(0), 0.5f);
    EXPECT_GT(Height(0), 0.5f - 2 * 0.02f - 1e-4f);  // down to its start, within one step
    EXPECT_EQ(Height(1), 0.5f);
    scene.StepSeconds(200);
    EXPECT_EQ(Height(1), 0.5f);
}

}  // namespace
