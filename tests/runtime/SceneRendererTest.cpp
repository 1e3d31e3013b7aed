#include "runtime/SceneRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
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
    std::string error;
    auto gl = GlContext::CreateOffscreen(200, 100, error);
    ASSERT_NE(gl, nullptr) << error;
    eng::Screen::SetSize(200, 100);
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

    SceneRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    FrameStats stats;
    renderer.Render(scene.engine(), gl->screenFramebuffer(), 200, 100, stats);
    const rt::Image shot = ReadFramebuffer(gl->screenFramebuffer(), 200, 100);
    // Image rows run top down: screen y 20 is row 79.
    EXPECT_GT(shot.pixel(30, 79)[0], 240);  // inside the filled half
    EXPECT_LT(shot.pixel(90, 79)[0], 220);  // the empty half shows the clear colour
    EXPECT_GT(CountBright(shot, 125, 10, 195, 50), 30);
    EXPECT_EQ(CountBright(shot, 0, 0, 115, 100), 0);
    EXPECT_GT(stats.objects, 2);
}

}  // namespace
}  // namespace rt
