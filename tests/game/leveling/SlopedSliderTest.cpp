/*
 * Checks how a fill bar follows its target value frame by frame in real time, even with the time
 * scale at 0. The fixture gives each test a new bar and image, and the tests move them with
 * setValue, SetMax and scene steps, reading back both currentValue and the image's fill.
 */
#include "game/leveling/SlopedSlider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Time.h"
#include "tests/support/TestScene.h"

namespace {

struct Bar : ::testing::Test {
    eng::test::TestScene scene{0.02f};
    SlopedSlider* bar = nullptr;
    eng::Image* fill = nullptr;

    void SetUp() override {
        eng::Time::setTimeScale(1);
        bar = &scene.Spawn<SlopedSlider>("Bar");
        fill = &bar->object().AddComponent<eng::Image>();
        bar->fillImage = fill;
    }
    void TearDown() override { eng::Time::setTimeScale(1); }
};

TEST_F(Bar, GlidesInRealTimeAndLandsExactlyOnTheTarget) {
    fill->setFillAmount(0.2f);
    bar->setValue(0.2f);
    scene.Step();
    EXPECT_FLOAT_EQ(bar->currentValue, 0.2f);

    eng::Time::setTimeScale(0);  // a paused run: the bar still moves
    bar->setValue(0.6f);
    EXPECT_FLOAT_EQ(bar->value(), 0.6f);
    scene.Step(10);  // 0.2 s at 0.8 per second
    EXPECT_NEAR(fill->fillAmount(), 0.36f, 1e-4f);
    // The remaining 0.24 takes 0.3 s, or 15 frames; the spare frames show that the bar stops on
    // the target without overshooting.
    scene.Step(30);
    EXPECT_EQ(bar->currentValue, 0.6f);
    EXPECT_EQ(fill->fillAmount(), 0.6f);
}

TEST_F(Bar, SetMaxFillsToTheTopThenRestartsTowardTheTarget) {
    fill->setFillAmount(0.5f);
    bar->setValue(0.5f);
    scene.Step();
    eng::Time::setTimeScale(0);
    bar->setValue(0.3f);

    bar->SetMax();
    EXPECT_TRUE(bar->locked);
    float top = 0;
    int frames = 0;
    // The frame cap turns a lock that is never released into a failed check instead of an endless
    // loop.
    while (bar->locked && frames < 200) {
        scene.Step();
        ++frames;
        // Sampled only while still locked, because the frame that releases the lock also empties
        // the bar.
        if (bar->locked) top = std::max(top, fill->fillAmount());
    }
    EXPECT_EQ(top, 1.0f);
    // 0.5 of the bar at 0.8 per second: about 0.63 s of real time, with the clock stopped.
    EXPECT_NEAR(frames * scene.frameTime(), 0.63f, 0.03f);
    EXPECT_EQ(fill->fillAmount(), 0);
    EXPECT_EQ(bar->currentValue, 0);

    scene.Step(30);
    EXPECT_EQ(fill->fillAmount(), 0.3f);
}

TEST_F(Bar, HidingTheBarDuringTheFillLeavesItFollowingAgain) {
    fill->setFillAmount(0.1f);
    scene.Step();
    bar->SetMax();
    scene.Step(5);
    ASSERT_TRUE(bar->locked);
    bar->object().SetActive(false);
    EXPECT_FALSE(bar->locked);
    EXPECT_EQ(fill->fillAmount(), 0);

    bar->object().SetActive(true);
    bar->setValue(0.4f);
    scene.Step(40);
    EXPECT_EQ(fill->fillAmount(), 0.4f);
}

}  // namespace
