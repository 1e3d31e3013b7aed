#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/vehicles/IJoystickControlled.h"
#include "game/vehicles/JoystickPlayerController.h"
#include "game/vehicles/VehicleStick.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Remembers the last direction it was handed.
class Recorder final : public eng::Component, public IJoystickControlled {
public:
    void MoveByJoystick(const Vec3& desto) override {
        last = desto;
        ++calls;
    }
    Vec3 last{9, 9, 9};
    int calls = 0;
};

// A camera turned 90 degrees to the right (looking along +x, its right is -z), a controlled object
// and a stick at (160, 160) with radius 100 pixels.
struct Rig {
    eng::test::TestScene scene;
    eng::Input& input = scene.engine().AddSystem<eng::Input>();
    Recorder* ship = nullptr;
    VehicleStick* stick = nullptr;

    Rig() {
        auto& cam = scene.Create("Camera");
        cam.transform().setRotation(eng::Quat::Euler(30, 90, 0));
        cam.AddComponent<eng::Camera>().isMainCamera = true;
        auto& cart = scene.Create("Cart");
        ship = &cart.AddComponent<Recorder>();
        cart.AddComponent<JoystickPlayerController>();
        stick = &scene.Spawn<VehicleStick>("Stick");
        stick->screenCentre = {160, 160};
        stick->radius = 100;
        scene.Step();
    }
};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_LT(Vec3::Distance(a, b), 1e-3f) << a.x << " " << a.y << " " << a.z;
}

TEST(JoystickPlayerController, ArrowKeysDriveRelativeToTheCameraAtUnitLength) {
    Rig rig;
    ExpectNear(rig.ship->last, Vec3::zero());  // no input: a zero direction, still handed over
    rig.input.KeyDown(eng::KeyCode::UpArrow);
    rig.scene.Step();  // the key axis is still rising: the direction is already of length 1
    ExpectNear(rig.ship->last, {1, 0, 0});
    rig.input.KeyDown(eng::KeyCode::RightArrow);
    rig.scene.Step(30);
    // The camera's forward is pitched down, so flattened it is shorter than its right.
    ExpectNear(rig.ship->last, Vec3(std::cos(30 * eng::kDeg2Rad), 0, -1).normalized());
    rig.input.KeyUp(eng::KeyCode::UpArrow);
    rig.input.KeyUp(eng::KeyCode::RightArrow);
    rig.scene.Step(30);
    ExpectNear(rig.ship->last, Vec3::zero());
}

TEST(JoystickPlayerController, AGamepadStickFeedsTheSameAxes) {
    Rig rig;
    rig.input.SetGamepadAxis(eng::GamepadAxis::LeftX, -0.5f);  // half left: the deflection is dropped
    rig.scene.Step();
    ExpectNear(rig.ship->last, {0, 0, 1});
    rig.input.SetGamepadAxis(eng::GamepadAxis::LeftX, 0.1f);  // inside the dead zone
    rig.scene.Step();
    ExpectNear(rig.ship->last, Vec3::zero());
}

TEST(VehicleStick, AFingerInsideTheCircleFeedsTheAxesUntilItLifts) {
    Rig rig;
    rig.input.TouchDown(3, {160, 160});
    rig.scene.Step();
    EXPECT_EQ(rig.stick->deflection(), Vec2::zero());
    rig.input.TouchMove(3, {160, 210});  // half up
    rig.scene.Step();
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Vertical"), 0.5f);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Horizontal"), 0);
    rig.scene.Step();
    ExpectNear(rig.ship->last, {1, 0, 0});  // up on the stick is the camera's forward, flattened
    rig.input.TouchMove(3, {460, 160});     // far right: clamped to full deflection
    rig.scene.Step(2);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Horizontal"), 1);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Vertical"), 0);
    rig.input.TouchUp(3, {460, 160});
    rig.scene.Step(2);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Horizontal"), 0);
    ExpectNear(rig.ship->last, Vec3::zero());
}

TEST(VehicleStick, AFingerElsewhereOrASecondFingerDoesNotTakeIt) {
    Rig rig;
    rig.input.TouchDown(1, {900, 500});  // far from the stick: a button press elsewhere
    rig.input.TouchMove(1, {950, 500});
    rig.scene.Step(2);
    EXPECT_EQ(rig.stick->deflection(), Vec2::zero());
    rig.input.TouchDown(2, {160, 160});
    rig.scene.Step();
    rig.input.TouchDown(4, {200, 160});  // a second finger inside the circle
    rig.input.TouchMove(2, {160, 60});
    rig.scene.Step(2);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Vertical"), -1);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Horizontal"), 0);
}

TEST(VehicleStick, TheMouseActsAsAFinger) {
    Rig rig;
    rig.input.MouseMoveTo({160, 160});
    rig.input.MouseButtonDown(0);
    rig.scene.Step();
    rig.input.MouseMoveTo({100, 160});
    rig.scene.Step(2);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Horizontal"), -0.6f);
    rig.input.MouseButtonUp(0);
    rig.scene.Step(2);
    EXPECT_FLOAT_EQ(rig.input.GetAxis("Horizontal"), 0);
}

}  // namespace
