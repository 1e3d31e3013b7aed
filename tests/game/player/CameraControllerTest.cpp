/*
 * Runs a small player scene frame by frame and compares transforms: the camera rig takes the
 * player's position but not its turn, and overlays tied to the player ignore its turn too.
 */
#include "game/player/CameraController.h"

#include "engine/scene/Engine.h"
#include "game/player/PlayerCanvasController.h"
#include "game/player/TargetPoint.h"
#include "tests/game/player/PlayerScene.h"

namespace {

using player_test::Parts;
using player_test::PlayerScene;

using FollowCamera = PlayerScene;

TEST_F(FollowCamera, TheRigStandsOnThePlayerAfterEveryFrameUntilDeath) {
    PlayerController& p = Build(Parts{.body = false});
    EXPECT_EQ(run->cameraController.get(), camera);
    const eng::Quat turn = rig->rotation();
    p.speedWalk = 3;
    p.moveForward = true;
    // Equality is exact on each pass, so the rig must copy the position after the player has moved
    // in that same frame; lagging one frame behind would fail.
    for (int i = 0; i < 10; ++i) {
        scene.Step();
        EXPECT_EQ(rig->position(), p.transform().position());
    }
    // Shows that the player really walked; standing still would also satisfy the equality above.
    EXPECT_GT(p.transform().position().z, 0.5f);
    EXPECT_EQ(rig->rotation(), turn);

    p.healthController->ChangeHP(-500);
    const eng::Vec3 where = rig->position();
    // Moves the player away from the stored spot, so a rig that still followed would show.
    p.transform().setPosition({5, 0, 5});  // the body slides after death
    scene.Step(3);
    EXPECT_EQ(rig->position(), where);
}

TEST_F(FollowCamera, WithoutAPlayerTheRigStays) {
    auto& rigObj = scene.Create("Rig");
    // Off the origin, so a reset to zero would be noticed.
    rigObj.transform().setPosition({1, 2, 3});
    auto& cam = rigObj.AddComponent<CameraController>();
    cam.followPoint = &rigObj.transform();
    scene.Step(2);
    EXPECT_EQ(rigObj.transform().position(), (eng::Vec3{1, 2, 3}));
}

TEST_F(FollowCamera, OverlayAnchorsKeepTheirOwnRotationAndOffset) {
    PlayerController& p = Build(Parts{.camera = false, .body = false});
    auto& bar = scene.Create("Overhead", &p.object());
    // As a child, the bar would inherit the player's yaw unless its controller undid it.
    bar.transform().setLocalPosition({0, 2, 0});
    bar.AddComponent<PlayerCanvasController>();
    auto& marker = scene.Spawn<TargetPoint>("Marker");
    marker.target = &p.transform();
    marker.offset = {0, 0.1f, -1};
    // The offset stays in world axes: at yaw 30 the player is at (0.3, 0, 1) and the marker
    // belongs at (0.3, 0.1, 0).
    for (const float yaw : {30.0f, 120.0f, 250.0f}) {
        p.transform().setRotation(eng::Quat::Euler(0, yaw, 0));
        p.transform().setPosition({yaw / 100, 0, 1});
        scene.Step();
        EXPECT_NEAR(eng::Quat::Angle(bar.transform().rotation(), eng::Quat::identity()), 0, 1e-3f);
        const eng::Vec3 d = marker.transform().position() - p.transform().position();
        EXPECT_NEAR((d - marker.offset).magnitude(), 0, 1e-5f);
    }
}

}  // namespace
