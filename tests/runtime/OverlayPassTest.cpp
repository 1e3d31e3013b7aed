#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "runtime/MeshPass.h"
#include "runtime/SpritePass.h"
#include "runtime/UiPass.h"

namespace rt {
namespace {

int CountBright(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += img.pixel(x, y)[0] > 200 ? 1 : 0;
    return n;
}

// The canvas draws in submission order with y up; text lands where its baseline says.
TEST(OverlayPasses, CanvasRectsTextAndParticlesLandWhereAsked) {
    std::string error;
    auto gl = GlContext::CreateOffscreen(200, 100, error);
    ASSERT_NE(gl, nullptr) << error;
    Font font;
    ASSERT_TRUE(font.Load(Font::FindDefault(true), error)) << error;
    UiPass ui;
    ASSERT_TRUE(ui.Init(font, error)) << error;
    SpritePass sprites;
    ASSERT_TRUE(sprites.Init(error)) << error;

    glBindFramebuffer(GL_FRAMEBUFFER, gl->screenFramebuffer());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // One soft particle in front of a camera at the origin looking along +z, at the screen centre.
    CameraView cam;
    cam.view = LookAlong({}, {0, 0, 1}, {0, 1, 0});
    cam.projection = PerspectiveProjection(60, 2, 0.1f, 100);
    sprites.Begin();
    sprites.Add({0, 0, 5, 1.0f, 0, 1, 0, 1, 0, 0});
    sprites.Draw(cam, gl->screenFramebuffer(), 200, 100);

    ui.Begin(200, 100);
    ui.Rect(0, 0, 40, 20, {1, 1, 1, 1});   // bottom-left corner
    ui.Rect(10, 5, 20, 15, {0, 0, 1, 1});  // drawn later: on top of the white one
    ui.Text("88", 150, 70, 24, {1, 1, 1, 1}, TextAlign::Center);
    ui.Draw(gl->screenFramebuffer());
    const Image img = ReadFramebuffer(gl->screenFramebuffer(), 200, 100);

    EXPECT_EQ(img.pixel(30, 95)[0], 255);  // image rows run top to bottom: y = 95 is near the bottom
    EXPECT_EQ(img.pixel(15, 90)[0], 0);
    EXPECT_EQ(img.pixel(15, 90)[2], 255);
    EXPECT_GT(img.pixel(100, 50)[1], 200);  // the particle's centre
    EXPECT_LT(img.pixel(100, 20)[1], 10);   // and its soft edge is gone well before this
    // The text sits centred on x = 150 above the baseline at y = 70 (image row 30).
    EXPECT_GT(CountBright(img, 130, 10, 170, 30), 40);
    EXPECT_EQ(CountBright(img, 100, 32, 200, 60), 0);
    EXPECT_GT(ui.drawCalls(), 1);
}

}  // namespace
}  // namespace rt
