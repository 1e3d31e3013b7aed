/*
 * Checks how the cart drives, steers and loses wheels, on a rig without gravity. Most tests step
 * the scene once so the cart is set up, then call its methods directly and read the transform,
 * which moves within the call. The wheels that are on decide both the speed, through their share,
 * and the pull to one side, through their centre. Frames last 0.02 s, which the expected distances
 * and angles build on.
 */
#include "game/vehicles/CarMoveController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "tests/game/vehicles/CartRig.h"

namespace {

using eng::Vec3;
using vehicle_test::Cart;

// Heading in the ground plane as a signed yaw in degrees (positive: turned from +z toward +x).
float Yaw(const CarMoveController& car) {
    const Vec3 f = car.transform().forward();
    // Only x and z are used, so pitch does not count. A forward of (1, 0, 0) gives 90 and one of
    // (-1, 0, 0) gives -90.
    return std::atan2(f.x, f.z) * eng::kRad2Deg;
}

// Drives the cart straight ahead (+z) for `frames` frames.
void DriveNorth(eng::test::TestScene& scene, CarMoveController& car, int frames) {
    for (int i = 0; i < frames; ++i) {
        // The step comes first so that each move uses the time of a frame that has run. The last
        // move is not followed by a step, and its result is read straight from the transform.
        scene.Step();
        car.MoveByJoystick(Vec3::forward());
    }
}

TEST(CarMoveController, AllWheelsOnItDrivesStraightAtFullSpeed) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene);
    car.maxSpeed = 10;
    car.rotationSpeed = 300;
    DriveNorth(scene, car, 50);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-4f);
    EXPECT_NEAR(car.transform().position().z, 10 * 0.02f * 50, 0.05f);
    EXPECT_NEAR(Yaw(car), 0, 1e-3f);
    EXPECT_FLOAT_EQ(car.currentMovingModifier, 1);
}

// The course is bent by the remaining wheels' centre: with the front-right wheel off the cart pulls
// right, toward the missing wheel, and with the rear-left one off it pulls left.
TEST(CarMoveController, AMissingWheelPullsTheCartToItsSide) {
    struct Case {
        int wheel;
        float side;  // +1 right, -1 left
    };
    // With wheel 1 off, the centre of the other three is (-1/3, 0, -0.5). With wheel 2 off it is
    // (1/3, 0, 0.5). The pull goes to the side opposite the sign of x, and multiplying by side
    // lets both cases share the same limits.
    for (const Case c : {Case{1, 1}, Case{2, -1}}) {
        SCOPED_TRACE(c.wheel);
        eng::test::TestScene scene;
        CarMoveController& car = Cart(scene);
        car.maxSpeed = 10;
        car.rotationSpeed = 300;
        scene.Step();
        car.ToggleWheel(c.wheel);
        EXPECT_FALSE(car.wheels()[c.wheel]->object().activeSelf());
        DriveNorth(scene, car, 60);
        EXPECT_GT(car.transform().position().x * c.side, 0.5f);
        EXPECT_GT(Yaw(car) * c.side, 10);
        // A NaN in z would slip past the checks on x and yaw, so it is tested by itself.
        EXPECT_TRUE(std::isfinite(car.transform().position().z));
    }
}

TEST(CarMoveController, SpeedFollowsTheShareOfWheelsOn) {
    struct Case {
        std::vector<int> off;
        float share;
    };
    // Wheels 0 and 3 lie diagonally opposite, so that case halves the speed while the centre stays
    // in the middle.
    for (const Case& c : {Case{{}, 1}, Case{{0}, 0.75f}, Case{{0, 3}, 0.5f}, Case{{0, 1, 2, 3}, 0}}) {
        eng::test::TestScene scene;
        CarMoveController& car = Cart(scene);
        car.maxSpeed = 10;
        scene.Step();
        for (int i : c.off) car.ToggleWheel(i);
        EXPECT_FLOAT_EQ(car.speedModifier(), c.share);
        const Vec3 before = car.transform().position();
        car.Move(Vec3::forward());
        const float moved = (car.transform().position() - before).magnitude();
        // With one wheel off this is 10 * 0.75 * 0.02 = 0.15 units for the single call.
        EXPECT_NEAR(moved, 10 * c.share * eng::Time::deltaTime(), 1e-5f);
    }
}

TEST(CarMoveController, ToggleTwiceRestoresTheWheelsAndAnIndexOutsideIsIgnored) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene);
    scene.Step();
    // Wheel 2 stays off throughout, so the state to restore has an off-centre middle and a share
    // of 0.75. Values merely reset to their defaults would fail.
    car.ToggleWheel(2);
    const Vec3 centre = car.wheelsCenter();
    car.ToggleWheel(1);
    car.ToggleWheel(1);
    EXPECT_TRUE(car.wheelEnabled(1));
    EXPECT_TRUE(car.wheels()[1]->object().activeSelf());
    EXPECT_EQ(car.wheelsCenter(), centre);
    EXPECT_FLOAT_EQ(car.speedModifier(), 0.75f);
    // One below the range, the first index past the end, and one far outside.
    for (int bad : {-1, 4, 100}) car.ToggleWheel(bad);
    EXPECT_EQ(car.wheelsCenter(), centre);
    EXPECT_FLOAT_EQ(car.speedModifier(), 0.75f);
}

// Without wheels the share used to be 0 / 0: the position went NaN and the cart vanished.
TEST(CarMoveController, WithoutWheelsItStandsStillInsteadOfVanishing) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene, 0);
    scene.Step();
    // With an empty wheel list even index 0 is outside, and the recalculation has nothing to
    // average. Both must leave zeros.
    car.ToggleWheel(0);
    car.RecalculateCenter();
    EXPECT_FLOAT_EQ(car.speedModifier(), 0);
    EXPECT_EQ(car.wheelsCenter(), Vec3::zero());
    DriveNorth(scene, car, 5);
    EXPECT_EQ(car.transform().position(), Vec3::zero());
}

TEST(CarMoveController, SteeringHasADeadZoneAndALargerStepNearTheWantedHeading) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene);
    car.rotationSpeed = 100;
    scene.Step();
    // Sets the heading back to +z before each call, so the result is the turn of one single step
    // and not a running sum.
    auto turnFor = [&](float angle) {
        car.transform().setRotation(eng::Quat::identity());
        car.Rotate(angle);
        return Yaw(car);
    };
    EXPECT_EQ(turnFor(4), 0);
    EXPECT_EQ(turnFor(-4.9f), 0);
    const float far = turnFor(30);
    const float near = turnFor(10);
    EXPECT_GT(far, 0);
    // Within one frame the 30-degree case turns 100 * 0.02 * 0.2 = 0.4 degrees and the 10-degree
    // case 1.2 times that, 0.48.
    EXPECT_NEAR(near / far, 1.2f, 1e-3f);
    EXPECT_NEAR(far, 100 * eng::Time::deltaTime() * 0.2f, 1e-3f);
    EXPECT_LT(turnFor(-30), 0);

    // The sign: a wanted direction to the right of the heading is positive, and turns the cart right.
    car.transform().setRotation(eng::Quat::identity());
    EXPECT_NEAR(car.GetAngleToRotate({1, 0, 1}), 45, 1e-3f);
    EXPECT_NEAR(car.GetAngleToRotate({-1, 0, 0}), -90, 1e-3f);
    // A zero direction has no heading to turn to, so the angle is 0 and a released stick does not
    // steer.
    EXPECT_EQ(car.GetAngleToRotate(Vec3::zero()), 0);
}

TEST(CarMoveController, TimeScaleZeroFreezesHeadingAndPosition) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene);
    car.rotationSpeed = 300;
    scene.Step();
    eng::Time::setTimeScale(0);
    // The new scale reaches the frame time with the next step, so one has to run before the moves.
    scene.Step();
    const Vec3 where = car.transform().position();
    const float yaw = Yaw(car);
    // The wanted heading is 90 degrees away, far outside the dead zone, so only the zero frame
    // time can keep the cart still.
    for (int i = 0; i < 5; ++i) car.MoveByJoystick(Vec3::right());
    EXPECT_EQ(car.transform().position(), where);
    EXPECT_EQ(Yaw(car), yaw);
    // The scale is global, and the other tests here rely on it being 1.
    eng::Time::setTimeScale(1);
}

TEST(CarMoveController, ResetStandsItUprightAtTheStartAndStopsIt) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene);
    scene.Step();
    car.transform().SetPositionAndRotation({7, 3, -4}, eng::Quat::Euler(80, 30, 120));
    car.Push({5, 2, 0});
    scene.Step(3);
    car.ResetPosition();
    // A velocity left over from the push would carry the cart off the reset point during this
    // step.
    scene.Step();
    EXPECT_LT(Vec3::Distance(car.transform().position(), CarMoveController::kResetPoint), 0.05f);
    EXPECT_NEAR(Vec3::Dot(car.transform().up(), Vec3::up()), 1, 1e-3f);
    EXPECT_LT(car.GetComponent<eng::RigidBody>()->velocity().magnitude(), 1e-3f);
}

TEST(CarMoveController, PushesStopTheBodyFirst) {
    eng::test::TestScene scene;
    CarMoveController& car = Cart(scene);
    auto* rb = car.GetComponent<eng::RigidBody>();
    scene.Step();
    car.transform().setRotation(eng::Quat::Euler(0, 90, 0));
    // Speed across the push direction, which after the turn is +x. It must be gone afterwards,
    // leaving only the push divided by the mass.
    rb->setVelocity({0, 0, 9});
    car.PushForward(2);
    scene.Step();
    EXPECT_NEAR(rb->velocity().x, 2 / rb->mass(), 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-3f);
}

}  // namespace
