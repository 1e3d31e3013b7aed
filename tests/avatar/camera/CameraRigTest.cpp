/*
 * Exercises three camera parts in a live scene: which avatar a rig takes control of as it moves
 * through the hierarchy, how a free camera moves per frame, and how a camera's texture is sized
 * and handed out. Each test builds its own CameraRig scene, sets parents or inputs, then reads the
 * components' state. Re-parenting takes effect at once and is checked without a frame in between,
 * while movement and textures are read after a scene step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "avatar/camera/CameraMovementController.h"
#include "avatar/camera/CameraTextureVisual.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/avatar/camera/CameraRig.h"

namespace avatar_test {
namespace {

using eng::Vec3;

// Sets the distance alone and leaves the other settings at their defaults, so a test can tell from
// Mode->Distance which avatar's mode the view is using.
CameraConfiguration Distance(float d) {
    CameraConfiguration c;
    c.Distance = d;
    return c;
}

TEST(CameraRig, ReParentingHandsControlLayoutModeAndRootToTheOutermostAvatar) {
    CameraRig r;
    CameraAvatar car = r.Avatar("Car", {{"Orbit", Distance(6)}, {"Hood", Distance(0)}});
    // Built without a collision controller (root is false), so the one on the car is the only one
    // above the rig.
    CameraAvatar driver = r.Avatar("Driver", {{"Orbit", Distance(3)}}, car.object, false);
    // "Orbit" is second here on purpose: ending up in it shows that the mode was carried over by
    // name, since a fallback to the first entry would give "First".
    CameraAvatar walker = r.Avatar("Walker", {{"First", Distance(0)}, {"Orbit", Distance(4)}});
    CameraAvatar runner = r.Avatar("Runner", {{"Close", Distance(1)}, {"Wide", Distance(8)}});
    auto layoutOf = [](CameraAvatar& a) {
        auto t = std::make_shared<eng::ObjectTemplate>(a.object->name() + "Layout");
        a.avatar->AvatarLayoutPrefab = t;
    };
    layoutOf(car);
    layoutOf(walker);
    // Both kinds of event go into one string, so the order of exit and enter across avatars can be
    // compared as well as their number. The name is captured by value because the loop's copy ends
    // with each pass.
    std::string events;
    for (CameraAvatar* a : {&car, &driver, &walker, &runner}) {
        const std::string name = a->object->name();
        a->avatar->OnPlayerEnter.Add([&events, name] { events += "enter " + name + " "; });
        a->avatar->OnPlayerExit.Add([&events, name] { events += "exit " + name + " "; });
    }
    eng::SceneObject& layouts = r.scene.Create("Layouts");

    // Built by hand instead of with Rig() because the layout parent is set separately. The view
    // still has to come before the player controller, which takes control as soon as it is added:
    // the checks below run without a step.
    r.rig = &r.scene.Create("Rig", driver.object);
    r.view = &r.rig->AddComponent<CameraViewController>();
    r.player = &r.rig->AddComponent<PlayerCameraController>();
    // Wired after creation here, so the first layout lands at the root; the next ones go under it.
    r.player->AvatarLayoutParent = &layouts.transform();

    EXPECT_EQ(r.player->ControllableAvatar.get(), car.avatar);  // the vehicle, the outermost
    EXPECT_TRUE(car.avatar->HasPlayer());
    EXPECT_FALSE(driver.avatar->HasPlayer());
    EXPECT_EQ(car.modes->activeMode(), "Orbit");  // no previous avatar: its first mode
    EXPECT_EQ(r.view->Collision.get(), car.object->GetComponent<CameraCollisionController>());
    eng::SceneObject* carLayout = r.player->lastAvatarLayout.get();
    ASSERT_NE(carLayout, nullptr);
    EXPECT_EQ(carLayout->name(), "CarLayout");
    // Drops the car's own enter event, so that the next comparison holds just the handover.
    events.clear();

    r.rig->transform().SetParent(&walker.object->transform());
    EXPECT_EQ(events, "exit Car enter Walker ");
    EXPECT_EQ(r.player->ControllableAvatar.get(), walker.avatar);
    EXPECT_EQ(walker.modes->activeMode(), "Orbit");  // carried over by name
    EXPECT_EQ(r.view->Mode->Distance, 4);
    EXPECT_EQ(r.view->Collision.get(), walker.object->GetComponent<CameraCollisionController>());
    // The old layout is switched off and marked at once, but the object itself lasts until the
    // frame ends, so the raw pointer can still be read here, before the step.
    EXPECT_TRUE(carLayout->isBeingDestroyed());
    EXPECT_FALSE(carLayout->activeSelf());
    ASSERT_NE(r.player->lastAvatarLayout.get(), nullptr);
    EXPECT_EQ(r.player->lastAvatarLayout->transform().parent(), &layouts.transform());
    r.scene.Step();
    // The car's layout was created at the root, so the single child counted here is the walker's.
    EXPECT_EQ(layouts.transform().childCount(), 1);

    // A new avatar without the carried mode keeps a valid mode of its own; without a layout it gets none.
    r.rig->transform().SetParent(&runner.object->transform());
    EXPECT_EQ(runner.modes->activeMode(), "Close");
    EXPECT_EQ(r.player->lastAvatarLayout.get(), nullptr);
    r.player->UpdateControllableAvatar();  // the same avatar again: nothing happens
    EXPECT_EQ(events, "exit Car enter Walker exit Walker enter Runner ");

    // Out from under every avatar: the last one is let go and nothing else is applied.
    r.rig->transform().SetParent(&walker.object->transform());
    // Fetched before the move, because the rig's own reference could not be relied on to reach the
    // old layout once the avatar is let go.
    eng::SceneObject* walkerLayout = r.player->lastAvatarLayout.get();
    ASSERT_NE(walkerLayout, nullptr);
    eng::SceneObject& nowhere = r.scene.Create("Nowhere");
    r.rig->transform().SetParent(&nowhere.transform());
    EXPECT_FALSE(walker.avatar->HasPlayer());
    EXPECT_EQ(r.player->ControllableAvatar.get(), nullptr);
    EXPECT_TRUE(walkerLayout->isBeingDestroyed());
    // Letting go does not clear the collision controller: the view keeps the walker's until
    // another avatar is taken.
    EXPECT_EQ(r.view->Collision.get(), walker.object->GetComponent<CameraCollisionController>());
    r.scene.Step(2);  // the view camera has no avatar to write to, and says nothing
}

TEST(CameraRig, FreeCameraStepsPerFrameAlongItsOwnAxesOrItsFlatHeading) {
    CameraRig r;
    eng::SceneObject& o = r.scene.Create("FreeCam");
    auto& avatar = o.AddComponent<AvatarOverallInput>();
    using Type = AvatarOverallInput::VirtualInputComponent::InputType;
    // The entries must be in the list before anything asks for inputs(), because the map is built
    // once and does not pick up later additions.
    for (auto [name, type] :
         {std::pair{"CameraHorizontal", Type::Direction}, std::pair{"CameraRise", Type::Button},
          std::pair{"CameraDescend", Type::Button}}) {
        AvatarOverallInput::InputEntry e;
        e.key = name;
        e.value->Type = type;
        avatar.Inputs.push_back(e);
    }
    // Pitch and yaw are both set so that the two motion types give different results: with the
    // pitch, the camera's own up leans toward +x instead of matching world up.
    o.transform().setRotation(eng::Quat::Euler(30, 90, 0));  // looking down, heading +x
    auto& cam = o.AddComponent<CameraMovementController>();
    r.scene.Step();
    avatar.inputs().Find("CameraHorizontal")->Direction = {1, 0};
    avatar.inputs().Find("CameraRise")->setIsPressed(true);
    avatar.inputs().Find("CameraDescend")->setIsPressed(true);  // rise wins

    Vec3 before = o.transform().position();
    r.scene.Step();
    // The direction is normalized before scaling, so a diagonal covers 0.1 units and not 0.141.
    // Here (1, 1, 0) becomes (0.0707, 0.0707, 0), and turned by the rotation it is about (0.035,
    // 0.061, -0.071).
    const Vec3 local = o.transform().rotation() * (Vec3{1, 1, 0}.normalized() * 0.1f);
    EXPECT_LT(Vec3::Distance(o.transform().position() - before, local), 1e-5f);

    cam.ToggleMotionType();
    EXPECT_EQ(cam.Motion, CameraMovementController::MotionType::Global);
    // The inputs are still held from before, so only the motion type differs in the next frame.
    // The expected move is now (0, 0.0707, -0.0707), with no part along +x.
    before = o.transform().position();
    r.scene.Step();
    // Heading +x laid flat: right is -z, up is world up.
    const Vec3 global = Vec3{0, 1, -1}.normalized() * 0.1f;
    EXPECT_LT(Vec3::Distance(o.transform().position() - before, global), 1e-5f);
}

TEST(CameraRig, CameraTextureTruncatesItsSizeAndFeedsTheSurface) {
    CameraRig r;
    eng::SceneObject& screen = r.scene.Create("Screen");
    auto& surface = screen.AddComponent<eng::MeshRenderer>();
    surface.setSharedMaterial(std::make_shared<eng::Material>());
    eng::SceneObject& eye = r.scene.Create("SecurityCam");
    auto& camera = eye.AddComponent<eng::Camera>();
    auto& visual = eye.AddComponent<CameraTextureVisual>();
    visual.Renderer = &surface;
    // Fractions are cut off, not rounded: 64.7 gives 64, where rounding would give 65.
    visual.Resolution = {64.7f, 32.2f};
    r.scene.Step();
    ASSERT_NE(visual.texture, nullptr);
    EXPECT_EQ(visual.texture->width(), 64);
    EXPECT_EQ(visual.texture->height(), 32);
    EXPECT_TRUE(visual.texture->isRenderTexture());
    EXPECT_EQ(visual.texture->depthBits(), 16);
    // Camera and surface must share one texture object, or the surface would not show what the
    // camera draws.
    EXPECT_EQ(camera.targetTexture, visual.texture);
    EXPECT_EQ(surface.material()->mainTexture(), visual.texture);

    eng::SceneObject& bad = r.scene.Create("BadCam");
    bad.AddComponent<eng::Camera>();
    // Both sides are out of range: -5 is raised to 1 and 1e12 is lowered to kMaxSide. The limit
    // has to apply before the conversion to a whole number, as 1e12 does not fit a 32-bit int. No
    // renderer is set, and the texture is still made.
    bad.AddComponent<CameraTextureVisual>().Resolution = {-5, 1e12f};
    r.scene.Step();
    const auto& t = bad.GetComponent<CameraTextureVisual>()->texture;
    EXPECT_EQ(t->width(), 1);
    EXPECT_EQ(t->height(), CameraTextureVisual::kMaxSide);
    EXPECT_FALSE(r.scene.log().lines(eng::LogLevel::Warning).empty());
}

}  // namespace
}  // namespace avatar_test
