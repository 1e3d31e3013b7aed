#include "runtime/SceneRenderer.h"

#include <epoxy/gl.h>

#include "engine/core/StringUtil.h"
#include "engine/scene/Engine.h"
#include "runtime/CanvasDrawer.h"
#include "runtime/Font.h"
#include "runtime/MeshPass.h"
#include "runtime/SpritePass.h"
#include "runtime/UiPass.h"

namespace rt {

struct SceneRenderer::Impl {
    Font font;
    MeshPass meshes;
    SpritePass sprites;
    UiPass ui;
    LightSetup light;

    void DrawStats(const FrameStats& s, int width, int height) {
        const std::string text = eng::Format(
            "frame %.1f ms   simulation %.1f ms   render %.1f ms\ndraw calls %d   instances %d   objects %d",
            s.frameMs, s.simulationMs, s.renderMs, s.drawCalls, s.instances, s.objects);
        const float size = 16.0f * std::max(1.0f, static_cast<float>(height) / 900.0f);
        ui.Rect(8, static_cast<float>(height) - size * 3.2f, 8 + ui.font().MeasureWidth(text, size) + 16,
                static_cast<float>(height) - 8, {0, 0, 0, 0.55f});
        ui.Text(text, 16, static_cast<float>(height) - 8 - size * 1.1f, size, {0.85f, 1.0f, 0.85f, 1});
        (void)width;
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
    if (!impl_->font.Load(Font::FindDefault(true), error)) return false;
    return impl_->meshes.Init(error) && impl_->sprites.Init(error) && impl_->ui.Init(impl_->font, error);
}

void SceneRenderer::Render(eng::Engine& engine, unsigned framebuffer, int width, int height,
                           FrameStats& stats) {
    Impl& m = *impl_;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(m.light.fog.r, m.light.fog.g, m.light.fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int objects = 0;
    engine.ForEachObject([&](eng::SceneObject&) {
        ++objects;
        return true;
    });
    stats.objects = objects;
    stats.drawCalls = 0;
    stats.instances = 0;
    m.ui.Begin(width, height);
    DrawCanvases(m.ui, {});
    if (showStats) m.DrawStats(stats, width, height);
    m.ui.Draw(framebuffer);
    stats.drawCalls += m.ui.drawCalls();
}

}  // namespace rt
