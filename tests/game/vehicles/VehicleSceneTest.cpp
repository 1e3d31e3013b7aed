// The cart yard as shipped: the selection screen's CART button opens it, a finger on the stick drives
// the cart, the wheel key and the reset key work on it, the gate opens for it and the allies follow.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/vehicles/CarMoveController.h"
#include "game/vehicles/VehicleGate.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

using namespace eng;

struct VehicleScene : ::testing::Test {
    // Declared before the scene, so it is destroyed after it and the folder outlives whatever the
    // scene still does on its way down.
    test::TempDataFolder data{"vehicle"};
    std::unique_ptr<test::TestScene> scene;
    Input* input = nullptr;

    void SetUp() override {
        // The touch points below are in pixels, so they fit the stick only at a fixed screen size.
        Screen::SetSize(1280, 720);
        Time::setTimeScale(1);
        RegisterGameTypes();
        scene = std::make_unique<test::TestScene>(1.0f / 60.0f);
        input = &scene->engine().AddSystem<Input>();
        scene->engine().AddSystem<UiSystem>();
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so a scene that can't be
        // registered is reported here with its reason.
        ASSERT_TRUE(arena::RegisterGameScenes(engine(), error)) << error;
    }
    Engine& engine() { return scene->engine(); }
};

TEST_F(VehicleScene, TheSelectionScreensCartButtonOpensTheYard) {
    ASSERT_TRUE(engine().LoadSceneNow(arena::kStartScene));
    scene->Step();
    // Cart names two different objects: here it is the button of the selection screen, and after
    // the change of scene it is the cart itself.
    engine().FindByName("Cart")->GetComponent<Button>()->Press();
    // The change of scene may take several frames. The limit of 600 frames, 10 s, turns a load
    // that does not finish into a failure and not a hang.
    ASSERT_TRUE(scene->StepUntil([&] { return engine().activeScene().name() == "VehicleScene"; }, 600));
    scene->Step();
    EXPECT_NE(engine().FindByName("Cart")->GetComponent<CarMoveController>(), nullptr);
}

TEST_F(VehicleScene, TheStickDrivesTheCartAndTheKeysKnockAWheelOffAndResetIt) {
    ASSERT_TRUE(engine().LoadSceneNow("VehicleScene"));
    scene->StepSeconds(1.5f);  // the cart settles on the ground
    auto* car = engine().FindByName("Cart")->GetComponent<CarMoveController>();
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->wheels().size(), 4u);
    const Vec3 start = car->transform().position();

    // The finger has to land inside the stick and be seen for a frame before it moves, as a touch
    // that starts elsewhere does not take the stick.
    input->TouchDown(1, {190, 180});  // the stick's centre
    scene->Step();
    input->TouchMove(1, {190, 290});  // full up: toward the gate (+z)
    scene->StepSeconds(1);
    const Vec3 driven = car->transform().position();
    EXPECT_GT(driven.z - start.z, 4);
    EXPECT_LT(std::abs(driven.x - start.x), 0.5f);

    // The keys count from one and the wheels from zero, so key 2 switches wheel 1.
    input->KeyDown(KeyCode::Alpha2);  // the front-right wheel off: it pulls right
    scene->Step();
    input->KeyUp(KeyCode::Alpha2);
    EXPECT_FALSE(car->wheelEnabled(1));
    EXPECT_FALSE(car->wheels()[1]->object().activeSelf());
    // The finger is still held up, so the cart drives on with three wheels. The drift is measured
    // from where it was when the wheel came off.
    scene->StepSeconds(0.8f);
    EXPECT_GT(car->transform().position().x - driven.x, 0.5f);
    // Lifted before the reset, so the stick does not drive the cart away from the reset point.
    input->TouchUp(1, {190, 290});

    input->KeyDown(KeyCode::R);
    scene->Step();
    input->KeyUp(KeyCode::R);
    EXPECT_LT(Vec3::Distance(car->transform().position(), CarMoveController::kResetPoint), 0.1f);
    // A dot product above 0.999 allows a tilt of about 2.5 degrees.
    EXPECT_GT(Vec3::Dot(car->transform().up(), Vec3::up()), 0.999f);
}

TEST_F(VehicleScene, TheGateOpensForTheCartAndTheAlliesFollowIt) {
    ASSERT_TRUE(engine().LoadSceneNow("VehicleScene"));
    scene->StepSeconds(0.5f);
    auto* gate = engine().FindByName("Gate")->GetComponent<VehicleGate>();
    ASSERT_NE(gate, nullptr);
    // Shut while the cart stands at its start, so the open gate below is due to the cart having
    // come near.
    EXPECT_FALSE(gate->isOpen());
    Transform& cart = engine().FindByName("Cart")->transform();
    // The cart is placed near the gate directly, which keeps this test independent of the
    // steering.
    cart.setPosition({0, 0.6f, 15});
    // The gate needs far less than this; the time is for the allies, which have to cover the
    // distance to the cart's new place.
    scene->StepSeconds(5);
    EXPECT_TRUE(gate->isOpen());
    for (const char* name : {"Ally1", "Ally2"}) {
        const Vec3 at = engine().FindByName(name)->transform().position();
        EXPECT_LT(Vec3::Distance(at, cart.position()), 6) << name;
    }
}

}  // namespace
