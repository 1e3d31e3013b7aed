#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/avatar/camera/CameraRig.h"

namespace avatar_test {
namespace {

using eng::Quat;
using eng::Vec2;
using eng::Vec3;

float PitchOf(const Quat& q) {
    return Vec3::Angle(q * Vec3::forward(), Vec3::up()) - 90;
}
float YawOf(const Quat& q) {
    const Vec3 f = q * Vec3::forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

eng::SceneObject& Wall(eng::test::TestScene& scene, const char* name, Vec3 at, Vec3 size,
                       eng::SceneObject* parent = nullptr) {
    eng::SceneObject& o = scene.Create(name, parent);
    o.transform().setPosition(at);
    o.AddComponent<eng::BoxCollider>(size);
    return o;
}

TEST(CameraView, PitchStopsAtTheLimitWhileYawWrapsFreely) {
    CameraRig r;
    CameraAvatar a = r.Avatar("Hero", {{"Walk", {}}});
    r.Rig(*a.object);
    r.scene.Step();
    r.SetView(a, {0, 10});  // holding the view downward
    r.scene.Step(20);
    EXPECT_NEAR(PitchOf(a.avatar->LookRotation), 70, 1e-3);
    r.SetView(a, {50, 0});
    r.scene.Step(10);  // 500 degrees of yaw: no limit, it wraps
    EXPECT_NEAR(YawOf(a.avatar->LookRotation), 140, 1e-2);
    EXPECT_NEAR(PitchOf(a.avatar->LookRotation), 70, 1e-2);
}

TEST(CameraView, ViewTurningIsFreeWithoutLimitsOrWithoutAnUpAxis) {
    const Quat start = Quat::Euler(10, 20, 0);
    const Quat expected = start * Quat::Euler(5, 30, 0);
    Quat q = start;
    CameraViewController::UpdateViewAngles(q, {30, 5}, true, {-180, 180}, {-180, 180});
    EXPECT_LT(Quat::Angle(q, expected), 1e-3f);
    q = start;
    CameraViewController::UpdateViewAngles(q, {30, 5}, false, {-180, 180}, {-70, 70});
    EXPECT_LT(Quat::Angle(q, expected), 1e-3f);

    // No up axis: the reference orientation stays as it was.
    Quat origin = Quat::Euler(0, 45, 0);
    CameraViewController::UpdateOriginRotation(origin, Vec3::right(), Vec3::zero(), 1);
    EXPECT_LT(Quat::Angle(origin, Quat::Euler(0, 45, 0)), 1e-3f);
    // A forward along the up axis still gives a heading perpendicular to up.
    CameraViewController::UpdateOriginRotation(origin, Vec3::up(), Vec3::up(), 1);
    EXPECT_NEAR(Vec3::Dot(origin * Vec3::forward(), Vec3::up()), 0, 1e-4);
    EXPECT_NEAR(Vec3::Dot(origin * Vec3::up(), Vec3::up()), 1, 1e-4);
}

TEST(CameraView, AWallPullsTheCameraInAtOnceAndItEasesBackOut) {
    CameraRig r;
    CameraConfiguration orbit;
    orbit.Distance = 5;
    orbit.DistanceLerp = 0.5f;
    CameraAvatar a = r.Avatar("Hero", {{"Orbit", orbit}});
    Wall(r.scene, "Body", {0, 1, -0.5f}, {1, 2, 1}, a.object);  // the avatar's own collider, around the pivot
    r.Rig(*a.object);
    r.scene.Step(40);
    const Vec3 pivot = a.pivot->transform().position();
    EXPECT_NEAR(r.view->camDistance, 5, 1e-3);  // the avatar's body does not count
    EXPECT_NEAR(a.avatar->LookPosition.z, pivot.z + 50, 1e-3);

    eng::SceneObject& wall = Wall(r.scene, "Wall", {0, 1, -3}, {10, 10, 0.2f});
    r.scene.Step();
    // The probe's sphere meets the face at z = -2.9 after 2.8 units; the camera stays 0.1 nearer.
    EXPECT_NEAR(r.view->camDistance, 2.7f, 1e-4);
    EXPECT_LT(Vec3::Distance(a.avatar->CameraPosition, pivot + Vec3::back() * r.view->camDistance), 1e-4);
    EXPECT_LT(Vec3::Distance(r.rig->transform().position(), a.avatar->CameraPosition), 1e-4);

    r.scene.engine().Destroy(wall);
    r.scene.Step();  // the wall goes at the end of this frame
    float d = r.view->camDistance;
    for (int i = 0; i < 3; ++i) {
        r.scene.Step();
        d += (5 - d) * 0.5f;
        EXPECT_NEAR(r.view->camDistance, d, 1e-4);
    }
}

TEST(CameraView, ProbesSkipIgnoredCollidersAndNeverReportBehindTheStart) {
    CameraRig r;
    eng::SceneObject& near = Wall(r.scene, "Near", {0, 0, 2}, {4, 4, 1});
    Wall(r.scene, "Far", {0, 0, 6}, {4, 4, 1});
    eng::PhysicsWorld::Get().SyncTransforms();
    CameraViewController::ColliderList ignore;
    EXPECT_NEAR(CameraViewController::GetRaycastDistance({}, Vec3::forward(), 20, 0, ignore), 1.5f, 1e-4);
    ignore.emplace_back(near.GetComponent<eng::Collider>());
    EXPECT_NEAR(CameraViewController::GetRaycastDistance({}, Vec3::forward(), 20, 0, ignore), 5.5f, 1e-4);
    EXPECT_EQ(CameraViewController::GetRaycastDistance({}, Vec3::back(), 20, 0, ignore), 20);
    EXPECT_EQ(CameraViewController::GetRaycastDistance({}, Vec3::forward(), 0, 0.1f, {}), 0);
    // A sphere that starts touching the near wall reports 0, and the radius does not push it behind.
    EXPECT_EQ(CameraViewController::GetRaycastDistance({0, 0, 1.45f}, Vec3::forward(), 20, 0.1f, {}), 0);
}

// The view is turned, then left alone: it waits out the timeout, then slides toward the target.
TEST(CameraView, AutofollowWaitsOutTheTimeoutThenRecentresUntilInputReturns) {
    CameraRig r;  // 0.02 s frames
    CameraConfiguration mode;
    mode.Autofollow = CameraConfiguration::AutofollowMode::ZeroRotation;
    mode.AutofollowTimeout = 3;
    mode.AutofollowLerp = 0.5f;
    CameraAvatar a = r.Avatar("Hero", {{"Orbit", mode}});
    r.Rig(*a.object);
    r.scene.Step(2);  // no input from the start: already re-centring
    EXPECT_LT(r.view->viewResetTimer, 0);
    r.SetView(a, {40, 0});
    r.scene.Step();  // the first input frame only stops the re-centring
    EXPECT_NEAR(YawOf(a.avatar->LookRotation), 0, 1e-3);
    r.scene.Step();
    r.SetView(a, {});
    r.scene.Step(140);  // 2.8 s without input: still waiting
    EXPECT_NEAR(YawOf(a.avatar->LookRotation), 40, 1e-3);
    r.scene.Step(20);
    EXPECT_LT(r.view->viewResetTimer, 0);
    EXPECT_LT(std::fabs(YawOf(a.avatar->LookRotation)), 1);

    r.SetView(a, {0.2f, 0});  // input above the dead zone stops it and restarts the wait
    r.scene.Step();
    EXPECT_FLOAT_EQ(r.view->viewResetTimer, 3);
    r.SetView(a, {0.05f, 0});  // inside the dead zone: counts as none
    r.scene.Step();
    EXPECT_NEAR(r.view->viewResetTimer, 2.98f, 1e-4);
}

TEST(CameraView, AvatarVelocityAutofollowTurnsTheViewTowardTheTravel) {
    CameraRig r;
    CameraConfiguration mode;
    mode.Autofollow = CameraConfiguration::AutofollowMode::AvatarVelocity;
    mode.AutofollowTimeout = 0.1f;
    mode.AutofollowLerp = 0.5f;
    CameraAvatar a = r.Avatar("Hero", {{"Orbit", mode}});
    r.Rig(*a.object);
    r.scene.Step();
    for (int i = 0; i < 40; ++i) {
        a.object->transform().setPosition(a.object->transform().position() + Vec3{0.2f, 0, 0});
        r.scene.Step();
    }
    EXPECT_NEAR(YawOf(a.avatar->LookRotation), 90, 0.5f);
}

TEST(CameraView, FrameWorkWaitsForTheAvatarRootAndTheMode) {
    CameraRig r;
    CameraAvatar a = r.Avatar("Hero", {{"Orbit", {}}}, nullptr, false);
    r.Rig(*a.object);
    const Vec3 rigAt = r.rig->transform().position();
    r.SetView(a, {30, 0});
    r.scene.Step(3);
    EXPECT_EQ(a.avatar->LookRotation, Quat::identity());
    EXPECT_EQ(r.rig->transform().position(), rigAt);

    r.view->Collision = &a.object->AddComponent<CameraCollisionController>();
    r.scene.Step();
    EXPECT_NEAR(YawOf(a.avatar->LookRotation), 30, 1e-3);

    r.view->Mode = nullptr;
    r.scene.Step(2);
    EXPECT_NEAR(YawOf(a.avatar->LookRotation), 30, 1e-3);
}

TEST(CameraView, FieldOfViewFollowsTheModeAndTheKickDecaysPerFrame) {
    CameraRig r;
    CameraConfiguration mode;
    mode.FOV = 60;
    mode.FOVLerp = 1;
    CameraAvatar a = r.Avatar("Hero", {{"Orbit", mode}});
    r.Rig(*a.object);
    r.scene.Step();
    r.view->FOVOffset = 10;
    r.view->PositionOffset = {0, 0, 1};
    r.scene.Step();
    EXPECT_NEAR(r.camera->fieldOfView, 70, 1e-4);
    EXPECT_NEAR(r.view->FOVOffset, 7, 1e-4);
    EXPECT_NEAR(r.rig->transform().position().z, 1, 1e-4);  // at the pivot, kicked forward
    r.scene.Step();
    EXPECT_NEAR(r.camera->fieldOfView, 67, 1e-4);
    EXPECT_NEAR(r.view->FOVOffset, 4.9f, 1e-4);
    EXPECT_NEAR(r.view->PositionOffset.z, 0.49f, 1e-4);
}

}  // namespace
}  // namespace avatar_test
