#include "game/player/JoystickController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Engine.h"
#include "tests/game/player/JoystickRig.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using joystick_test::CountingPlayer;
using joystick_test::JoystickRig;

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST(JoystickController, DragOnTheKnobWalksAndTurnsThePlayerAndItsEndStopsIt) {
    JoystickRig rig;
    EXPECT_EQ(rig.joystick->player.get(), rig.player);
    EXPECT_FLOAT_EQ(rig.joystick->radius, 100.0f);
    EXPECT_FALSE(rig.arrow->activeSelf());

    const Vec2 centre{150, 150};
    rig.Press(centre);
    rig.Move({150, 155});  // below the drag threshold: nothing yet
    EXPECT_FALSE(rig.player->moveForward);

    rig.Move({210, 150});  // 60 to the right: the drag begins and takes its first step
    EXPECT_TRUE(rig.player->moveForward);
    EXPECT_TRUE(rig.arrow->activeSelf());
    ExpectNear(rig.KnobCentre(), {210, 150});
    ExpectNear(rig.player->targetForward, {1, 0, 0});
    ExpectNear(rig.arrow->transform().up(), {1, 0, 0});  // the arrow points along the deflection

    rig.Move({150, 100});  // straight down from the centre
    ExpectNear(rig.KnobCentre(), {150, 100});
    ExpectNear(rig.arrow->transform().up(), {0, -1, 0});
    EXPECT_EQ(rig.player->stops, 0);

    rig.Release({150, 100});
    EXPECT_FALSE(rig.player->moveForward);
    EXPECT_EQ(rig.player->stops, 1);
    EXPECT_FALSE(rig.arrow->activeSelf());
    EXPECT_EQ(rig.knob->anchoredPosition(), (Vec2{0, 0}));
    ExpectNear(rig.KnobCentre(), centre);
    EXPECT_EQ(rig.joystick->oldVector, (Vec2{0, 1}));
}

// The radius is half the circle's height in screen pixels, canvas scale included; a drag three
// radii out puts the knob exactly one radius from the centre, in the drag's direction.
TEST(JoystickController, FarDragClampsTheKnobToTheRadiusInScreenPixels) {
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        JoystickRig rig({.canvasScale = scale});
        const float radius = 100.0f * scale;
        const Vec2 centre = rig.Px({150, 150});
        EXPECT_FLOAT_EQ(rig.joystick->radius, radius);
        ExpectNear(rig.joystick->StartPositionJoystickGO, {centre.x, centre.y, 0});

        rig.Press(centre);
        rig.Move(centre + Vec2{3 * radius, 0});
        ExpectNear(rig.KnobCentre(), centre + Vec2{radius, 0});
        ExpectNear(rig.player->targetForward, {1, 0, 0});

        rig.Move(centre + Vec2{0, 3 * radius});
        ExpectNear(rig.KnobCentre(), centre + Vec2{0, radius});
        rig.Release(centre + Vec2{0, 3 * radius});
        ExpectNear(rig.KnobCentre(), centre);
    }
}

// The stick's direction is taken relative to the camera's view: a character already facing the
// view's direction turns straight to the stick's direction.
TEST(JoystickController, FacingFollowsTheStickRelativeToTheCameraView) {
    struct Case {
        const char* name;
        float cameraYaw;  // degrees from +z toward +x; the player faces the same way
        Vec2 stick;
        Vec3 expected;
    };
    const Case cases[] = {
        {"right of a +z view", 0, {1, 0}, {1, 0, 0}},
        {"left of a +z view", 0, {-1, 0}, {-1, 0, 0}},
        {"up keeps the facing", 0, {0, 1}, {0, 0, 1}},
        {"down turns around", 0, {0, -1}, {0, 0, -1}},
        {"right of a +x view", 90, {1, 0}, {0, 0, -1}},
        {"diagonal up-left of a +z view", 0, {-1, 1}, {-std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JoystickRig rig;
        eng::Camera::main()->transform().setRotation(eng::Quat::AngleAxis(c.cameraYaw, Vec3::up()));
        rig.player->FaceYaw(c.cameraYaw);
        rig.joystick->TransformRotationToVector3(c.stick * 50.0f);
        ExpectNear(rig.player->targetForward, c.expected);
    }
}

// The facing rule works relative to the current facing: a character on the stick's side of the
// view reaches the stick's direction in one step, one on the other side is turned further round
// first. Either way a few drag steps bring it there, and further steps hold it.
TEST(JoystickController, FacingConvergesOverDragStepsAndThenHolds) {
    struct Case {
        float startYaw;
        int minSteps;
    };
    for (const Case c : {Case{30, 1}, Case{-100, 3}, Case{-150, 2}, Case{180, 1}}) {
        SCOPED_TRACE(c.startYaw);
        JoystickRig rig;
        rig.player->FaceYaw(c.startYaw);
        rig.Press({150, 150});
        int steps = 0;
        for (int i = 0; i < 12; ++i) {
            rig.Move({450.0f + static_cast<float>(i % 2), 150});  // clamped: always straight right
            rig.player->FaceTarget();
            if (steps == 0 && Vec3::Angle(rig.player->transform().forward(), {1, 0, 0}) < 0.1f) steps = i + 1;
        }
        EXPECT_GE(steps, c.minSteps);
        EXPECT_LE(steps, 8);
        ExpectNear(rig.player->transform().forward(), {1, 0, 0}, 1e-3f);
        rig.Release({451, 150});
    }
}

// Once the player is gone (destroyed after its death) or was never there, the handlers leave
// everything as it is.
TEST(JoystickController, WithoutAPlayerTheHandlersDoNothing) {
    {
        JoystickRig rig({.runManager = false});
        EXPECT_EQ(rig.joystick->player.get(), nullptr);
        rig.Press({150, 150});
        rig.Move({210, 150});
        ExpectNear(rig.KnobCentre(), {150, 150});
        EXPECT_FALSE(rig.player->moveForward);
        EXPECT_FALSE(rig.arrow->activeSelf());
        rig.Release({210, 150});
        EXPECT_EQ(rig.player->stops, 0);
    }
    {
        JoystickRig rig;
        rig.Press({150, 150});
        rig.Move({210, 150});
        rig.scene.engine().Destroy(rig.player->object());
        rig.scene.Step();  // the player is gone
        ASSERT_EQ(rig.joystick->player.get(), nullptr);
        rig.Move({150, 210});
        ExpectNear(rig.KnobCentre(), {210, 150});
        rig.Release({150, 210});
        ExpectNear(rig.KnobCentre(), {210, 150});
        EXPECT_TRUE(rig.arrow->activeSelf());
    }
}

}  // namespace
