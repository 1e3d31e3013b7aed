#include "game/player/UI_JoystickTeleportPanel.h"

#include <gtest/gtest.h>

#include "tests/game/player/JoystickRig.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using joystick_test::JoystickRig;

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

const Vec2 kHome{150, 150};    // the joystick's place on the canvas
const Vec2 kFinger{500, 300};  // a press on the panel, away from the joystick

TEST(UI_JoystickTeleportPanel, TapsShorterThanTheWaitNeverMoveTheJoystick) {
    JoystickRig rig;
    ASSERT_FLOAT_EQ(rig.panel->timeWait, 0.5f);

    rig.Press(kFinger);
    EXPECT_TRUE(rig.panel->flag_click);
    rig.scene.StepSeconds(0.3f);
    rig.Release(kFinger);
    EXPECT_FALSE(rig.panel->flag_click);

    // A second press 0.3 s after the first: the first press's check, due at 0.5 s, must not take it.
    rig.Press(kFinger + Vec2{0, 50});
    rig.scene.StepSeconds(0.3f);
    ExpectNear(rig.CircleCentre(), kHome);
    rig.Release(kFinger + Vec2{0, 50});

    rig.scene.StepSeconds(1.0f);
    ExpectNear(rig.CircleCentre(), kHome);
    EXPECT_FALSE(rig.player->moveForward);
    EXPECT_FALSE(rig.panel->flag_beginDrag);
    EXPECT_FALSE(rig.arrow->activeSelf());
}

TEST(UI_JoystickTeleportPanel, HoldMovesTheJoystickUnderTheFingerAndTheDragMeasuresFromThere) {
    JoystickRig rig;
    rig.Press(kFinger);
    rig.scene.StepSeconds(0.48f);
    ExpectNear(rig.CircleCentre(), kHome);

    rig.scene.StepSeconds(0.02f);  // timeWait held
    ExpectNear(rig.CircleCentre(), kFinger);
    ExpectNear(rig.KnobCentre(), kFinger);
    EXPECT_TRUE(rig.panel->flag_beginDrag);
    EXPECT_TRUE(rig.player->moveForward);
    EXPECT_TRUE(rig.arrow->activeSelf());

    rig.Move(kFinger + Vec2{-60, 0});  // within the radius of the new centre
    ExpectNear(rig.KnobCentre(), kFinger + Vec2{-60, 0});
    EXPECT_NEAR(rig.player->targetForward.x, -1, 1e-4f);

    rig.Move(kFinger + Vec2{0, 400});  // far out: clamped around the new centre
    ExpectNear(rig.KnobCentre(), kFinger + Vec2{0, 100});

    rig.Release(kFinger + Vec2{0, 400});
    EXPECT_FALSE(rig.player->moveForward);
    EXPECT_EQ(rig.player->stops, 1);
    EXPECT_FALSE(rig.panel->flag_beginDrag);
    ExpectNear(rig.CircleCentre(), kHome);
    ExpectNear(rig.KnobCentre(), kHome);
}

// A hold that never moves gets no drag end from the UI; lifting the finger still releases the
// joystick, once.
TEST(UI_JoystickTeleportPanel, HoldReleasedWithoutMovingStopsThePlayer) {
    JoystickRig rig;
    rig.Press(kFinger);
    rig.scene.StepSeconds(0.6f);
    ASSERT_TRUE(rig.player->moveForward);

    rig.Release(kFinger);
    EXPECT_FALSE(rig.player->moveForward);
    EXPECT_EQ(rig.player->stops, 1);
    EXPECT_FALSE(rig.panel->flag_beginDrag);
    ExpectNear(rig.CircleCentre(), kHome);

    // A later tap-and-drag on the panel, shorter than the wait, ends without touching the joystick.
    rig.Press(kFinger);
    rig.Move(kFinger + Vec2{40, 0});
    rig.Release(kFinger + Vec2{40, 0});
    EXPECT_EQ(rig.player->stops, 1);
    ExpectNear(rig.KnobCentre(), kHome);
}

}  // namespace
