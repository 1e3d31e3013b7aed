#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// Where a ray meets the ground plane y = 0 (the ray must point down).
Vec3 Ground(const Ray& r) {
    EXPECT_LT(r.direction.y, 0.0f);
    float t = -r.origin.y / r.direction.y;
    return r.GetPoint(t);
}

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1280, 720); }
    void TearDown() override { Screen::SetSize(1280, 720); }
    test::TestScene scene;
};

TEST_F(CameraTest, CornerRaysOfACameraLookingStraightDownHitTheExpectedGroundRectangle) {
    auto& cam = scene.Spawn<Camera>("Cam");
    cam.transform().SetPositionAndRotation({1, 10, 2}, Quat::Euler(90, 0, 0));  // down; screen up = +z
    cam.fieldOfView = 60;
    const float halfZ = 10.0f * std::tan(30.0f * kDeg2Rad);  // 5.7735
    const float halfX = halfZ * 1280.0f / 720.0f;
    struct Case {
        float vx, vy;
        Vec3 ground;
    } cases[] = {
        {0, 0, {1 - halfX, 0, 2 - halfZ}}, {1, 0, {1 + halfX, 0, 2 - halfZ}},
        {0, 1, {1 - halfX, 0, 2 + halfZ}}, {1, 1, {1 + halfX, 0, 2 + halfZ}},
        {0.5f, 0.5f, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vx << "," << c.vy);
        ExpectNear(Ground(cam.ViewportPointToRay(Vec2{c.vx, c.vy})), c.ground);
        ExpectNear(Ground(cam.ScreenPointToRay(Vec2{c.vx * 1280.0f, c.vy * 720.0f})), c.ground);
        // And back: the ground point projects to the same screen point at its distance (10).
        Vec3 s = cam.WorldToScreenPoint(c.ground);
        EXPECT_NEAR(s.x, c.vx * 1280.0f, 1e-2f);
        EXPECT_NEAR(s.y, c.vy * 720.0f, 1e-2f);
        EXPECT_NEAR(s.z, 10.0f, 1e-4f);
        ExpectNear(cam.ScreenToWorldPoint(s), c.ground);
    }
    // Rays start on the near plane.
    EXPECT_NEAR(cam.ViewportPointToRay(Vec2{0.5f, 0.5f}).origin.y, 10.0f - cam.nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, TiltedCameraEdgeRaysMeetTheGroundAtTheTrigonometricDistances) {
    auto& cam = scene.Spawn<Camera>("Cam");
    cam.transform().SetPositionAndRotation({0, 10, -10}, Quat::Euler(45, 0, 0));
    cam.fieldOfView = 60;
    // Centre 45 degrees down, bottom edge 75, top edge 15.
    ExpectNear(Ground(cam.ViewportPointToRay(Vec2{0.5f, 0.5f})), {0, 0, 0});
    ExpectNear(Ground(cam.ViewportPointToRay(Vec2{0.5f, 0.0f})), {0, 0, -10 + 10 / std::tan(75 * kDeg2Rad)});
    ExpectNear(Ground(cam.ViewportPointToRay(Vec2{0.5f, 1.0f})), {0, 0, -10 + 10 / std::tan(15 * kDeg2Rad)});
    // A bottom corner: the ray's sideways spread over its forward run is tan(30) x aspect.
    Vec3 corner = Ground(cam.ViewportPointToRay(Vec2{1.0f, 0.0f}));
    Vec3 local = cam.transform().InverseTransformPoint(corner);
    EXPECT_NEAR(local.x / local.z, std::tan(30 * kDeg2Rad) * 1280.0f / 720.0f, 1e-4f);
    EXPECT_NEAR(local.y / local.z, -std::tan(30 * kDeg2Rad), 1e-4f);
}

TEST_F(CameraTest, OrthographicCornersAndViewportRectAndRenderTarget) {
    auto& cam = scene.Spawn<Camera>("Cam");
    cam.transform().SetPositionAndRotation({0, 20, 0}, Quat::Euler(90, 0, 0));
    cam.projection = CameraProjection::Orthographic;
    cam.orthographicSize = 5;
    const float halfX = 5.0f * 1280.0f / 720.0f;
    ExpectNear(Ground(cam.ViewportPointToRay(Vec2{0, 0})), {-halfX, 0, -5});
    ExpectNear(Ground(cam.ViewportPointToRay(Vec2{1, 1})), {halfX, 0, 5});
    ExpectNear(cam.ViewportPointToRay(Vec2{0.2f, 0.7f}).direction, {0, -1, 0});

    // The right half of the screen: pixel (640, 0) is that viewport's bottom-left corner.
    cam.viewport = {0.5f, 0, 0.5f, 1};
    const float halfXHalf = 5.0f * 640.0f / 720.0f;
    ExpectNear(Ground(cam.ScreenPointToRay(Vec2{640, 0})), {-halfXHalf, 0, -5});

    // A render target decides the pixel size and aspect.
    cam.viewport = {};
    cam.targetTexture = Texture::CreateRenderTexture(256, 256);
    EXPECT_TRUE(cam.targetTexture->isRenderTexture());
    EXPECT_EQ(cam.targetTexture->depthBits(), 16);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.0f);
    ExpectNear(Ground(cam.ScreenPointToRay(Vec2{256, 256})), {5, 0, 5});
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledMarkedOneAndProjectionMapsTheClipRange) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& a = scene.Spawn<Camera>("A");
    auto& b = scene.Spawn<Camera>("B");
    b.isMainCamera = true;
    EXPECT_EQ(Camera::main(), &b);
    b.setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    a.isMainCamera = true;
    EXPECT_EQ(Camera::main(), &a);

    // A point on the near plane maps to clip depth -1, on the far plane to +1.
    Mat4 vp = a.projectionMatrix() * a.worldToCameraMatrix();
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, a.nearClipPlane}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(vp.MultiplyPoint({0, 0, a.farClipPlane}).z, 1.0f, 1e-3f);
    Vec3 corner = a.ViewportToWorldPoint({1, 1, 50});
    Vec3 clip = vp.MultiplyPoint(corner);
    EXPECT_NEAR(clip.x, 1.0f, 1e-4f);
    EXPECT_NEAR(clip.y, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace eng
