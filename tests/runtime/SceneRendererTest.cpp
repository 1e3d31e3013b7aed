#include "runtime/SceneRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Stickman.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "tests/support/TestScene.h"

namespace rt {
namespace {

// An off-screen target of a given size with the scene renderer ready, and the screen set to match.
struct Offscreen {
    std::unique_ptr<GlContext> gl;
    SceneRenderer renderer;
    FrameStats stats;
    int width, height;
    std::string error;

    Offscreen(int w, int h) : width(w), height(h) {
        gl = GlContext::CreateOffscreen(w, h, error);
        if (gl && !renderer.Init(error)) gl.reset();
        eng::Screen::SetSize(w, h);
    }
    bool ready() const { return gl != nullptr; }
    rt::Image Render(eng::Engine& engine) {
        renderer.Render(engine, gl->screenFramebuffer(), width, height, stats);
        return ReadFramebuffer(gl->screenFramebuffer(), width, height);
    }
};

eng::SceneObject& UiChild(eng::test::TestScene& scene, eng::SceneObject& parent, const char* name,
                          eng::Vec2 pos, eng::Vec2 size) {
    auto& o = scene.Create(name, &parent);
    auto& r = o.AddComponent<eng::RectTransform>();
    r.setAnchors({0, 0}, {0, 0});
    r.setPivot({0, 0});
    r.setAnchoredPosition(pos);
    r.setSizeDelta(size);
    return o;
}

int CountBright(const rt::Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += img.pixel(x, y)[1] > 200 && img.pixel(x, y)[0] < 120 ? 1 : 0;
    return n;
}

// A half-filled bar and a label drawn by the canvas pass land where their rectangles say.
TEST(SceneRenderer, DrawsCanvasImagesFillsAndText) {
    Offscreen out(200, 100);
    ASSERT_TRUE(out.ready()) << out.error;
    eng::test::TestScene scene;
    scene.engine().AddSystem<eng::UiSystem>();
    auto& root = scene.Create("Canvas");
    root.AddComponent<eng::Canvas>();
    auto& bar = UiChild(scene, root, "Bar", {10, 10}, {100, 20});
    auto& img = bar.AddComponent<eng::Image>();
    img.color = {1, 0, 0, 1};
    img.type = eng::ImageType::Filled;
    img.setFillAmount(0.5f);
    auto& label = UiChild(scene, root, "Label", {120, 50}, {80, 40});
    auto& text = label.AddComponent<eng::Text>();
    text.text = "12";
    text.fontSize = 30;
    text.color = {0, 1, 0, 1};
    text.alignment = eng::TextAlignment::MiddleCenter;
    scene.Step();

    const rt::Image shot = out.Render(scene.engine());
    const FrameStats& stats = out.stats;
    // Image rows run top down: screen y 20 is row 79.
    EXPECT_GT(shot.pixel(30, 79)[0], 240);  // inside the filled half
    EXPECT_LT(shot.pixel(90, 79)[0], 220);  // the empty half shows the clear colour
    EXPECT_GT(CountBright(shot, 125, 10, 195, 50), 30);
    EXPECT_EQ(CountBright(shot, 0, 0, 115, 100), 0);
    EXPECT_GT(stats.objects, 2);
}

eng::MeshRenderer& Solid(eng::test::TestScene& scene, const char* name, eng::Mesh mesh, eng::Color color) {
    auto& r = scene.Spawn<eng::MeshRenderer>(name);
    r.mesh = std::make_shared<eng::Mesh>(std::move(mesh));
    auto m = std::make_shared<eng::Material>(name);
    m->setColor(color);
    r.setSharedMaterial(m);
    return r;
}

// The scene's camera view: a red box in the middle of a grey ground, lit and shadowed, a skinned
// stickman beside it, and every box drawn with one instanced call.
TEST(SceneRenderer, DrawsTheCamerasViewOfMeshesAndSkinnedModels) {
    Offscreen out(160, 120);
    ASSERT_TRUE(out.ready()) << out.error;
    eng::test::TestScene scene;
    auto& cam = scene.Spawn<eng::Camera>("Camera");
    cam.isMainCamera = true;
    cam.backgroundColor = {0.2f, 0.3f, 0.8f};
    cam.transform().setPosition({0, 4, -6});
    cam.transform().LookAt(eng::Vec3{0, 0.5f, 0});
    auto& sun = scene.Spawn<eng::Light>("Sun");
    sun.transform().setRotation(eng::Quat::Euler(50, 30, 0));
    Solid(scene, "Ground", eng::MeshBuilder::Plane(40, 40), {0.5f, 0.5f, 0.5f});
    auto& box = Solid(scene, "Box", eng::MeshBuilder::Box(), {0.9f, 0.1f, 0.1f});
    box.transform().setPosition({0, 0.5f, 0});
    auto& twin = scene.Spawn<eng::MeshRenderer>("Twin");
    twin.mesh = box.mesh;
    twin.setSharedMaterial(box.sharedMaterial());
    twin.transform().setPosition({-3, 0.5f, 2});
    auto body = std::make_shared<eng::Material>("Body");
    body->setColor({0.2f, 0.4f, 0.9f});
    auto mesh = eng::Stickman::CreateMesh();
    eng::Stickman::Build(scene.engine(), nullptr, body, mesh).transform().setPosition({2.5f, 0, 0});
    eng::Stickman::Build(scene.engine(), nullptr, body, mesh).transform().setPosition({-2.5f, 0, 3});
    scene.Step();

    const rt::Image shot = out.Render(scene.engine());
    const FrameStats& stats = out.stats;

    const uint8_t* centre = shot.pixel(80, 62);
    EXPECT_GT(centre[0], 120);
    EXPECT_GT(centre[0], 2 * centre[1]);
    const uint8_t* ground = shot.pixel(20, 110);
    EXPECT_NEAR(ground[0], ground[1], 15);
    EXPECT_GT(ground[0], 60);
    const uint8_t* sky = shot.pixel(80, 1);
    EXPECT_GT(sky[2], 150);
    EXPECT_LT(sky[0], 100);
    // Ground, the two boxes (one call), the two stickmen (one skinned call).
    EXPECT_LE(stats.drawCalls, 4);
    EXPECT_EQ(stats.instances, 5);
}

// A decal lies on the ground under its object; particles draw as camera-facing quads over it.
TEST(SceneRenderer, DrawsDecalsOnTheGroundAndParticlesInFront) {
    Offscreen out(120, 120);
    ASSERT_TRUE(out.ready()) << out.error;
    eng::test::TestScene scene;
    auto& cam = scene.Spawn<eng::Camera>("Camera");
    cam.isMainCamera = true;
    cam.transform().setPosition({0, 10, 0});
    cam.transform().setRotation(eng::Quat::Euler(90, 0, 0));
    scene.Spawn<eng::Light>("Sun").transform().setRotation(eng::Quat::Euler(60, 0, 0));
    Solid(scene, "Ground", eng::MeshBuilder::Plane(40, 40), {0.5f, 0.5f, 0.5f});
    auto& pool = scene.Spawn<eng::Decal>("Pool");
    pool.transform().setPosition({-2, 0, 0});
    pool.size = 2;
    pool.color = {0.9f, 0.0f, 0.0f, 1};
    auto& ps = scene.Spawn<eng::ParticleSystem>("Glow");
    ps.transform().setPosition({2, 1, 0});
    ps.startSpeed = eng::FloatRange(0.0f);
    ps.startSize = eng::FloatRange(2.0f);
    ps.startColor = eng::ColorRange(eng::Color{0, 1, 0, 1});
    ps.emission.rateOverTime = 0;
    ps.Emit(1);
    scene.Step();

    const rt::Image shot = out.Render(scene.engine());
    // 10 u above with a 60° view: 1 u is about 10.4 pixels; x runs right, z up the screen.
    const uint8_t* red = shot.pixel(60 - 21, 60);
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], 60);
    const uint8_t* green = shot.pixel(60 + 21, 60);
    EXPECT_GT(green[1], 150);
    EXPECT_LT(green[0], 100);
    const uint8_t* ground = shot.pixel(60, 20);
    EXPECT_NEAR(ground[0], ground[1], 15);
}

// Line renderers draw as ribbons with their colours; a camera's culling mask leaves layers out.
TEST(SceneRenderer, DrawsLinesAndHonoursTheCullingMask) {
    Offscreen out(120, 120);
    ASSERT_TRUE(out.ready()) << out.error;
    eng::test::TestScene scene;
    auto& cam = scene.Spawn<eng::Camera>("Camera");
    cam.isMainCamera = true;
    cam.backgroundColor = {0, 0, 0};
    cam.transform().setPosition({0, 10, 0});
    cam.transform().setRotation(eng::Quat::Euler(90, 0, 0));
    auto& line = scene.Spawn<eng::LineRenderer>("Laser");
    line.positions = {{-4, 0, -2}, {4, 0, -2}};
    line.startColor = line.endColor = {0, 0, 1, 1};
    line.startWidth = line.endWidth = 0.6f;
    auto& hidden = Solid(scene, "Hidden", eng::MeshBuilder::Box({2, 2, 2}), {1, 1, 1});
    hidden.transform().setPosition({0, 0, 2});
    hidden.object().setLayer(5);
    cam.cullingMask = eng::LayerMask(~(1u << 5));
    scene.Step();

    const rt::Image shot = out.Render(scene.engine());
    // z = -2 is 21 pixels below the centre; z = +2 is 21 above.
    EXPECT_GT(shot.pixel(40, 81)[2], 200);
    EXPECT_LT(shot.pixel(40, 81)[0], 40);
    EXPECT_LT(shot.pixel(60, 39)[0], 20);  // the culled box leaves the background

    cam.cullingMask = eng::LayerMask::All();
    EXPECT_GT(out.Render(scene.engine()).pixel(60, 39)[0], 100);
}

}  // namespace
}  // namespace rt
