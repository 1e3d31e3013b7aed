// The avatar playground as shipped, played headless by injected keys: the selection screen's button
// opens it, the character walks to the cart, aims at its seat, sits down and drives the cart, leaves
// it, steps on a teleport marker, walks away and teleports back; the health label and bar follow the
// character's health; K takes the dummy's arm off by releasing its joint; the screen shows a second
// camera's view. The help lists the keys of the device used last, and the mouse works the touch
// stick and buttons as a finger.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/AvatarTypes.h"
#include "avatar/camera/CameraTextureVisual.h"
#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/CharacterRagdollPhysics.h"
#include "avatar/objects/InteractionSenderController.h"
#include "avatar/objects/JointDismemberPhysics.h"
#include "avatar/objects/ObjectHealthController.h"
#include "avatar/objects/ObjectTeleportableController.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

using namespace eng;

struct AvatarPlayground : ::testing::Test {
    test::TempDataFolder data{"playground"};
    std::unique_ptr<test::TestScene> scene;
    Input* input = nullptr;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        Time::setTimeScale(1);
        RegisterGameTypes();
        RegisterAvatarTypes();
        scene = std::make_unique<test::TestScene>(1.0f / 60.0f);
        input = &scene->engine().AddSystem<Input>();
        scene->engine().AddSystem<UiSystem>();
        std::string error;
        ASSERT_TRUE(arena::RegisterGameScenes(engine(), error)) << error;
        ASSERT_TRUE(arena::RegisterToolkitScenes(engine(), error)) << error;
    }
    Engine& engine() { return scene->engine(); }
    SceneObject& Find(const char* path) {
        SceneObject* o = engine().FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Press(const char* key, int frames = 3) {
        input->KeyDown(ParseKeyCode(key));
        scene->Step(frames);
        input->KeyUp(ParseKeyCode(key));
        scene->Step(2);
    }
    // Walks `who` toward a point with the W, A, S and D keys, in the frame of its view's yaw.
    bool WalkTo(SceneObject& who, const Vec3& to, float within = 0.4f, int maxFrames = 900) {
        const char* held[4] = {nullptr, nullptr, nullptr, nullptr};
        auto release = [&] {
            for (const char*& k : held)
                if (k) input->KeyUp(ParseKeyCode(k)), k = nullptr;
        };
        const bool arrived = scene->StepUntil(
            [&] {
                Vec3 d = to - who.transform().position();
                d.y = 0;
                release();
                if (d.magnitude() < within) return true;
                const float yaw = who.GetComponent<AvatarOverallInput>()->LookRotation.eulerAngles().y;
                const Vec3 local = Quat::Euler(0, -yaw, 0) * d.normalized();
                if (local.z > 0.38f) held[0] = "W";
                if (local.z < -0.38f) held[1] = "S";
                if (local.x > 0.38f) held[2] = "D";
                if (local.x < -0.38f) held[3] = "A";
                for (const char* k : held)
                    if (k) input->KeyDown(ParseKeyCode(k));
                return false;
            },
            maxFrames);
        release();
        scene->Step(20);  // come to rest
        return arrived;
    }
};

TEST_F(AvatarPlayground, TheSelectionScreensButtonOpensThePlayground) {
    ASSERT_TRUE(engine().LoadSceneNow(arena::kStartScene));
    scene->Step();
    engine().FindByName("Playground")->GetComponent<Button>()->Press();
    ASSERT_TRUE(scene->StepUntil([&] { return engine().activeScene().name() == "AvatarPlayground"; }, 600));
    scene->Step();
    EXPECT_TRUE(Find("Hero").GetComponent<AvatarOverallInput>()->HasPlayer());
}

TEST_F(AvatarPlayground, TheCharacterSitsInTheCartDrivesItLeavesAndTeleportsBackToAMarker) {
    ASSERT_TRUE(engine().LoadSceneNow("AvatarPlayground"));
    scene->Step(30);
    SceneObject& hero = Find("Hero");
    SceneObject& cart = Find("Cart");
    SceneObject& seat = Find("Cart/Seat");
    auto* heroInput = hero.GetComponent<AvatarOverallInput>();
    auto* cartInput = cart.GetComponent<AvatarOverallInput>();
    auto* sender = hero.GetComponent<InteractionSenderController>();
    ASSERT_TRUE(heroInput->HasPlayer());

    // Jump: the character leaves the ground and lands again.
    const float groundY = hero.transform().position().y;
    input->KeyDown(KeyCode::Space);
    scene->Step(6);
    input->KeyUp(KeyCode::Space);
    EXPECT_GT(hero.transform().position().y, groundY + 0.2f);
    scene->Step(90);
    EXPECT_NEAR(hero.transform().position().y, groundY, 0.05f);

    // Walk in front of the cart and tip the view down until the seat is in reach.
    const Vec3 seatAt = seat.transform().position();
    ASSERT_TRUE(WalkTo(hero, {seatAt.x, 0, seatAt.z - 3.2f}));
    bool aimed = scene->StepUntil(
        [&] {
            input->KeyDown(KeyCode::DownArrow);
            return sender->Receiver() && &sender->Receiver()->object() == &seat;
        },
        240);
    input->KeyUp(KeyCode::DownArrow);
    ASSERT_TRUE(aimed) << "the seat never came into the cast";
    Press("E");
    EXPECT_EQ(hero.transform().parent(), &seat.transform());
    EXPECT_TRUE(cartInput->HasPlayer());
    EXPECT_FALSE(heroInput->HasPlayer());

    // Drive: the cart goes forward along its view.
    const Vec3 cartStart = cart.transform().position();
    input->KeyDown(KeyCode::W);
    scene->Step(60);
    input->KeyUp(KeyCode::W);
    scene->Step(10);
    EXPECT_GT(Vec3::Distance(cart.transform().position(), cartStart), 3.0f);
    EXPECT_EQ(hero.transform().parent(), &seat.transform());  // rides along

    Press("F");
    EXPECT_EQ(hero.transform().parent(), nullptr);
    EXPECT_TRUE(heroInput->HasPlayer());
    EXPECT_FALSE(cartInput->HasPlayer());

    // Teleport: touch marker A, walk away, and go back with T.
    SceneObject& markerA = Find("MarkerA");
    const Vec3 a = markerA.transform().position();
    ASSERT_TRUE(WalkTo(hero, a, 0.5f, 1500));
    EXPECT_EQ(hero.GetComponent<ObjectTeleportableController>()->activeTeleport.get(), &markerA);
    ASSERT_TRUE(WalkTo(hero, {a.x + 5, 0, a.z + 4}));
    Press("T", 1);
    EXPECT_NEAR(hero.transform().position().x, a.x, 0.1f);
    EXPECT_NEAR(hero.transform().position().z, a.z, 0.1f);
}

TEST_F(AvatarPlayground, TheHealthLabelAndBarFollowTheCharactersHealth) {
    ASSERT_TRUE(engine().LoadSceneNow("AvatarPlayground"));
    scene->Step(2);
    auto* health = Find("Hero").GetComponent<ObjectHealthController>();
    auto* label = Find("Canvas/HealthLabel").GetComponent<Text>();
    auto* bar = Find("Canvas/HealthBack/Fill").GetComponent<Image>();
    EXPECT_EQ(label->text, "100.00");
    health->setHealth(35);
    scene->Step();
    EXPECT_EQ(label->text, "35.00");
    EXPECT_NEAR(bar->fillAmount(), 0.35f, 1e-4f);
}

TEST_F(AvatarPlayground, TheScreenShowsTheOverlookCamerasView) {
    ASSERT_TRUE(engine().LoadSceneNow("AvatarPlayground"));
    scene->Step(2);
    SceneObject& overlook = Find("Overlook");
    auto* visual = overlook.GetComponent<CameraTextureVisual>();
    ASSERT_NE(visual->texture, nullptr);
    EXPECT_EQ(overlook.GetComponent<Camera>()->targetTexture, visual->texture);
    EXPECT_EQ(visual->texture->width(), 384);
}

TEST_F(AvatarPlayground, KTakesTheDummysArmOffWhileTheRestOfItKeepsStanding) {
    ASSERT_TRUE(engine().LoadSceneNow("AvatarPlayground"));
    scene->Step(10);
    auto* ragdoll = Find("Dummy/Visual").GetComponent<CharacterRagdollPhysics>();
    ASSERT_EQ(ragdoll->links.size(), 4u);
    SceneObject& arm = Find("Dummy/Visual/Ragdoll/Hips/ArmR");
    auto* hips = Find("Dummy/Visual/Ragdoll/Hips").GetComponent<RigidBody>();
    for (const char* part : {"ArmL", "ArmR", "Head"}) {  // the limbs hold to the hips by joints
        const std::string path = std::string("Dummy/Visual/Ragdoll/Hips/") + part;
        auto* joint = Find(path.c_str()).GetComponent<FixedJoint>();
        ASSERT_NE(joint, nullptr) << part;
        EXPECT_EQ(joint->connectedBody(), hips) << part;
        EXPECT_TRUE(joint->isActive()) << part;
    }
    const float armY = arm.transform().position().y;
    Press("K");
    EXPECT_EQ(ragdoll->links.size(), 3u);
    EXPECT_FALSE(arm.GetComponent<RigidBody>()->isKinematic());
    scene->Step(60);
    EXPECT_LT(arm.transform().position().y, armY - 0.5f);           // it fell
    EXPECT_EQ(arm.GetComponent<JointDismemberPhysics>(), nullptr);  // the cut completed
    EXPECT_EQ(arm.GetComponent<FixedJoint>(), nullptr);             // and released its joint
    EXPECT_TRUE(Find("Dummy/Visual/Ragdoll/Hips/ArmL").GetComponent<FixedJoint>()->isActive());
    EXPECT_TRUE(Find("Dummy/Visual/Ragdoll/Hips/ArmL").GetComponent<RigidBody>()->isKinematic());
}

TEST_F(AvatarPlayground, TheHelpShowsThePromptsOfTheDeviceUsedLast) {
    ASSERT_TRUE(engine().LoadSceneNow("AvatarPlayground"));
    scene->Step(2);
    SceneObject& help = Find("Canvas/Help");
    SceneObject& touchHelp = Find("Canvas/TouchHelp");
    auto* text = help.GetComponent<Text>();
    // A layout starts in its touch form.
    EXPECT_TRUE(touchHelp.activeSelf());
    EXPECT_FALSE(help.activeSelf());

    Press("Space");
    EXPECT_TRUE(help.activeSelf());
    EXPECT_FALSE(touchHelp.activeSelf());
    EXPECT_NE(text->text.find("Jump = Space\n"), std::string::npos) << text->text;
    EXPECT_NE(text->text.find("Movement = A/D/S/W\n"), std::string::npos) << text->text;

    input->GamepadButtonDown(GamepadButton::A);
    scene->Step(3);
    input->GamepadButtonUp(GamepadButton::A);
    scene->Step(2);
    EXPECT_NE(text->text.find("Jump = GamepadA\n"), std::string::npos) << text->text;
    EXPECT_EQ(text->text.find("Space"), std::string::npos) << text->text;

    // A finger dragged on the stick: the touch help comes back.
    input->TouchDown(1, {100, 100});
    scene->Step(2);
    input->TouchMove(1, {100, 200});
    scene->Step(3);
    input->TouchUp(1, {100, 200});
    scene->Step(2);
    EXPECT_TRUE(touchHelp.activeSelf());
    EXPECT_FALSE(help.activeSelf());
}

TEST_F(AvatarPlayground, TheMouseAsAFingerWalksWithTheStickAndJumpsWithTheButton) {
    ASSERT_TRUE(engine().LoadSceneNow("AvatarPlayground"));
    scene->Step(30);
    SceneObject& hero = Find("Hero");
    const Vec3 start = hero.transform().position();
    // Drag up on the stick: forward along the view.
    input->MouseMoveTo({200, 150});
    input->MouseButtonDown(0);
    scene->Step(2);
    input->MouseMoveTo({200, 250});
    scene->Step(60);
    input->MouseButtonUp(0);
    scene->Step(20);
    const Vec3 moved = hero.transform().position() - start;
    EXPECT_GT(Vec3(moved.x, 0, moved.z).magnitude(), 1.0f);

    // Tap the jump button (its centre on a 1280 x 720 screen).
    const float groundY = hero.transform().position().y;
    input->MouseMoveTo({0.935f * 1280, (0.16f + 0.0475f) * 720});
    input->MouseButtonDown(0);
    scene->Step(4);
    input->MouseButtonUp(0);
    EXPECT_GT(hero.transform().position().y, groundY + 0.1f);
}

}  // namespace
