#include "game/player/KeySteering.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "tests/game/player/JoystickRig.h"

namespace {

using eng::KeyCode;
using eng::Vec2;
using joystick_test::JoystickRig;

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

struct SteeringRig : JoystickRig {
    SteeringRig() {
        steering = &scene.Spawn<KeySteering>("Keys");
        steering->joystick = joystick;
        scene.Step();
    }
    // Holds `key` for `frames` frames (the keyboard axis rises to full in a third of a second).
    void Hold(KeyCode key, int frames) {
        input.KeyDown(key);
        scene.Step(frames);
    }
    void Let(KeyCode key) {
        input.KeyUp(key);
        scene.Step(2);
    }
    KeySteering* steering = nullptr;
};

TEST(KeySteering, KeysAndTheStickMoveTheKnobAndWalkThePlayerThroughTheJoystick) {
    SteeringRig rig;
    const Vec2 centre = rig.KnobCentre();
    rig.Hold(KeyCode::D, 30);
    EXPECT_TRUE(rig.player->moveForward);
    EXPECT_TRUE(rig.joystick->keySteering());
    ExpectNear(rig.KnobCentre(), centre + Vec2{100, 0});  // full deflection: the circle's edge
    EXPECT_NEAR(rig.player->targetForward.x, 1.0f, 1e-3f);
    rig.Let(KeyCode::D);
    EXPECT_FALSE(rig.player->moveForward);
    EXPECT_EQ(rig.player->stops, 1);
    ExpectNear(rig.KnobCentre(), centre);

    // The arrow keys and a diagonal: the knob stays on the circle.
    rig.input.KeyDown(KeyCode::UpArrow);
    rig.Hold(KeyCode::LeftArrow, 30);
    ExpectNear(rig.KnobCentre(), centre + Vec2{-70.71f, 70.71f}, 0.05f);
    rig.input.KeyUp(KeyCode::UpArrow);
    rig.Let(KeyCode::LeftArrow);
    EXPECT_FALSE(rig.player->moveForward);

    // The pad's left stick, down (positive up), beyond its dead zone.
    rig.input.SetGamepadAxis(eng::GamepadAxis::LeftY, -1);
    rig.scene.Step();
    EXPECT_TRUE(rig.player->moveForward);
    ExpectNear(rig.KnobCentre(), centre + Vec2{0, -100});
    rig.input.SetGamepadAxis(eng::GamepadAxis::LeftY, 0.1f);  // inside the dead zone: stops
    rig.scene.Step();
    EXPECT_FALSE(rig.player->moveForward);
}

TEST(KeySteering, AFingerDragWinsAndAPauseStopsTheWalk) {
    SteeringRig rig;
    rig.Hold(KeyCode::W, 30);
    ASSERT_TRUE(rig.joystick->keySteering());
    // A finger takes the knob: the keys no longer steer, and letting them go does not stop the drag.
    const Vec2 centre = rig.CircleCentre();
    const Vec2 at = rig.KnobCentre();
    rig.Press(at);
    rig.Move(at + Vec2{60, 0});
    EXPECT_TRUE(rig.joystick->pointerDragging());
    EXPECT_FALSE(rig.joystick->keySteering());
    // The drag measures from the circle's centre, where the keys' knob went back to.
    const Vec2 expected = centre + Vec2{0.5145f, 0.8575f} * 100;
    ExpectNear(rig.KnobCentre(), expected, 0.05f);
    rig.Let(KeyCode::W);
    EXPECT_TRUE(rig.player->moveForward);
    ExpectNear(rig.KnobCentre(), expected, 0.05f);
    rig.Release(at + Vec2{60, 0});
    EXPECT_FALSE(rig.player->moveForward);

    rig.Hold(KeyCode::W, 5);
    EXPECT_TRUE(rig.player->moveForward);
    eng::Time::setTimeScale(0);
    rig.scene.Step();
    EXPECT_FALSE(rig.player->moveForward);
    eng::Time::setTimeScale(1);
    rig.scene.Step();
    EXPECT_TRUE(rig.player->moveForward);  // still held after the pause
    rig.Let(KeyCode::W);
}

}  // namespace
