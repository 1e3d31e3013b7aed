#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "runtime/MeshPass.h"

namespace rt {
namespace {

using eng::Mat4;
using eng::Vec3;

// A quad in the plane through `c` spanned by `a` and `b`, facing -(a x b): wound clockwise when
// seen from that side (the engine's left-handed front face).
void AddQuad(std::vector<GpuVertex>& v, std::vector<uint32_t>& idx, Vec3 c, Vec3 a, Vec3 b) {
    const Vec3 n = -Vec3::Cross(a, b).normalized();
    const auto base = static_cast<uint32_t>(v.size());
    const Vec3 corners[4] = {c - a - b, c - a + b, c + a + b, c + a - b};
    for (const Vec3& p : corners)
        v.push_back(GpuVertex{p.x, p.y, p.z, n.x, n.y, n.z, 0, 0, 255, 255, 255, 255, {}, {}});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

GpuInstance Instance(const Mat4& model, float r, float g, float b) {
    GpuInstance i{};
    std::copy(model.m, model.m + 16, i.model);
    i.albedo[0] = r;
    i.albedo[1] = g;
    i.albedo[2] = b;
    i.albedo[3] = 1;
    return i;
}

TEST(MeshPass, DrawsAnInstancedRedBoxOnAGreyGroundWithShadows) {
    std::string error;
    auto gl = GlContext::CreateOffscreen(160, 90, error);
    ASSERT_NE(gl, nullptr) << error;
    MeshPass pass;
    ASSERT_TRUE(pass.Init(error)) << error;

    // A unit cube: six faces whose normals point outward.
    std::vector<GpuVertex> v;
    std::vector<uint32_t> idx;
    const Vec3 X{0.5f, 0, 0}, Y{0, 0.5f, 0}, Z{0, 0, 0.5f};
    AddQuad(v, idx, -Z, X, Y);  // front, facing -z (towards the camera)
    AddQuad(v, idx, Z, Y, X);
    AddQuad(v, idx, X, Z, Y);
    AddQuad(v, idx, -X, Y, Z);
    AddQuad(v, idx, Y, X, Z);
    AddQuad(v, idx, -Y, Z, X);
    GpuMesh cube;
    const GpuSubmesh sub{0, static_cast<uint32_t>(idx.size()), 0};
    cube.Upload(v, idx, std::span(&sub, 1));

    CameraView cam;
    cam.position = {0, 2, -6};
    cam.forward = (Vec3{0, 0.5f, 0} - cam.position).normalized();
    cam.view = LookAlong(cam.position, cam.forward, {0, 1, 0});
    cam.projection = PerspectiveProjection(50, 160.0f / 90.0f, 0.1f, 100);
    LightSetup light;
    light.fogStart = 1000;
    light.fogEnd = 2000;

    glBindFramebuffer(GL_FRAMEBUFFER, gl->screenFramebuffer());
    glClearColor(0.2f, 0.4f, 0.8f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pass.Begin(cam, light);
    pass.Add(cube, 0, {}, Instance(Mat4::TRS({0, -0.05f, 0}, {}, {40, 0.1f, 40}), 0.5f, 0.5f, 0.5f));
    pass.Add(cube, 0, {}, Instance(Mat4::TRS({0, 0.5f, 0}, {}, {1, 1, 1}), 0.9f, 0.1f, 0.1f));
    pass.Add(cube, 0, {}, Instance(Mat4::TRS({3, 0.5f, 3}, {}, {1, 1, 1}), 0.9f, 0.1f, 0.1f));
    pass.Draw(gl->screenFramebuffer(), 160, 90);
    const Image img = ReadFramebuffer(gl->screenFramebuffer(), 160, 90);
    // Two submissions of the same mesh and options become one instanced call; the ground is another.
    EXPECT_LE(pass.stats().drawCalls, 2);
    EXPECT_EQ(pass.stats().instances, 3);

    const uint8_t* centre = img.pixel(80, 50);
    EXPECT_GT(centre[0], 120);
    EXPECT_GT(centre[0], 2 * centre[1]);
    EXPECT_LT(centre[1], 90);
    const uint8_t* ground = img.pixel(20, 85);
    EXPECT_NEAR(ground[0], ground[1], 12);
    EXPECT_GT(ground[0], 60);
    const uint8_t* sky = img.pixel(80, 2);
    EXPECT_LT(sky[0], 80);
    EXPECT_GT(sky[2], 180);
}

}  // namespace
}  // namespace rt
