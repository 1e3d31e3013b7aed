/*
 * Turns the running scene into one finished frame. A render call collects a snapshot, copies the
 * scene's light, draws the cameras that target textures, then those that target the screen, and
 * lays canvases, readout and notice over the result. Within one camera, meshes go first, then
 * lines, then sprites; each pass is begun, filled and drawn before the next, into the same
 * framebuffer and rectangle. The passes share one GPU cache that supplies GL objects for engine
 * meshes, textures and render targets. Font and passes are set up by Init, which has to succeed
 * before the first frame.
 */
#include "runtime/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/StringUtil.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "runtime/CanvasDrawer.h"
#include "runtime/Font.h"
#include "runtime/GpuCache.h"
#include "runtime/LinePass.h"
#include "runtime/MeshPass.h"
#include "runtime/SpritePass.h"
#include "runtime/UiPass.h"

namespace rt {

namespace {

// Pass options and per-instance colours of a material, as the standard shader reads them.
void MaterialInputs(const eng::Material* m, GpuCache& cache, MeshDrawOptions& o, GpuInstance& inst) {
    // Without a material these defaults stand: opaque white, no emission, and the draw options
    // exactly as the caller passed them in.
    eng::Color albedo = eng::Color::white();
    eng::Color emission = eng::Color::black();
    if (m != nullptr) {
        albedo = m->color();
        // A stored emission colour counts only while the keyword is on; otherwise emission stays
        // black.
        if (m->IsKeywordEnabled(eng::Material::kEmissionKeyword))
            emission = m->GetColor(eng::Material::kEmissionColor);
        if (auto tex = m->mainTexture()) {
            o.texture = cache.Texture(*tex);
            // Packed as scale in the first two slots and offset in the last two.
            const eng::Vec2 sc = m->mainTextureScale(), off = m->mainTextureOffset();
            o.texST[0] = sc.x;
            o.texST[1] = sc.y;
            o.texST[2] = off.x;
            o.texST[3] = off.y;
        }
        o.grid = m->IsKeywordEnabled("_GRID");
        o.doubleSided = m->IsKeywordEnabled("_DOUBLE_SIDED");
        // The keyword opts out, so a material without it casts shadows.
        o.castShadows = !m->IsKeywordEnabled("_NO_SHADOWS");
    }
    // The small margin keeps an alpha just under 1 from rounding error in the opaque group. An
    // 8-bit alpha of 254 is about 0.996 and does count as transparent.
    o.transparent = albedo.a < 0.999f;
    inst.albedo[0] = albedo.r;
    inst.albedo[1] = albedo.g;
    inst.albedo[2] = albedo.b;
    inst.albedo[3] = albedo.a;
    inst.emission[0] = emission.r;
    inst.emission[1] = emission.g;
    inst.emission[2] = emission.b;
    inst.emission[3] = 0;
}

// The frame-time readout, in canvas units: text size, left edge, top edge from the top of the screen
// (below the HUD's top-left panel, which ends 170 units down), inner margin; the smallest scale.
constexpr float kStatsTextSize = 16;
constexpr float kStatsLeft = 24;
constexpr float kStatsTop = 184;
constexpr float kStatsPad = 8;
constexpr float kMinStatsScale = 0.6f;
constexpr float kNoticeBottom = 40;  // the reload notice's distance from the bottom

// The scale of the first canvas that scales with the screen; 1 without one. Never below kMinStatsScale,
// so the readout stays legible in a small window.
float StatsScale(const eng::Engine& engine) {
    float scale = 1;
    for (const eng::Canvas* c : engine.FindAll<eng::Canvas>()) {
        if (c->scaleMode != eng::CanvasScaleMode::ScaleWithScreenSize) continue;
        scale = c->scaleFactor();
        break;
    }
    // With a canvas scale of 0.4 this gives 0.6, so the 16-unit text comes out 9.6 pixels high
    // instead of 6.4.
    return std::max(scale, kMinStatsScale);
}

}  // namespace

// State kept from frame to frame. The UI pass is initialised with the font, so the font is
// declared before it and, members being destroyed in reverse order, outlives it.
struct SceneRenderer::Impl {
    Font font;
    MeshPass meshes;
    SpritePass sprites;
    LinePass lines;
    UiPass ui;
    // The scene-wide light as Render last copied it. DrawCamera works on its own copy, because fog
    // and shadow area differ per camera.
    LightSetup light;
    GpuCache cache;
    eng::RenderScene snapshot;
    // A copy of the snapshot's camera list. Render may collect the snapshot again in the middle of
    // its camera loop, which would change the list being walked.
    std::vector<eng::Camera*> cameras;

    // Queues every mesh, skinned mesh and line of the snapshot into the passes.
    void Submit() {
        for (const eng::MeshBatch& b : snapshot.batches()) {
            if (b.mesh == nullptr || b.worlds.empty()) continue;
            const GpuMesh* gpu = cache.Mesh(*b.mesh);
            // A batch whose sub-mesh index lies past the mesh's last one is dropped whole.
            if (gpu == nullptr || b.subMesh >= gpu->submeshCount()) continue;
            MeshDrawOptions o;
            GpuInstance inst{};
            // Filled once per batch: its instances differ only in the model matrix written in the
            // loop below.
            MaterialInputs(b.material, cache, o, inst);
            for (const eng::Mat4& w : b.worlds) {
                std::copy(w.m, w.m + 16, inst.model);
                meshes.Add(*gpu, b.subMesh, o, inst);
            }
        }
        for (const eng::SkinnedDraw& d : snapshot.skinned()) {
            if (d.mesh == nullptr) continue;
            const GpuMesh* gpu = cache.Mesh(*d.mesh);
            if (gpu == nullptr) continue;
            for (int s = 0; s < gpu->submeshCount(); ++s) {
                MeshDrawOptions o;
                GpuInstance inst{};
                // Sub-mesh s takes material s, and the last material serves any sub-meshes left
                // over: three sub-meshes with two materials use 0, 1, 1. The empty check must come
                // first, since size() - 1 would wrap around on an empty list.
                const eng::Material* m =
                    d.materials.empty()
                        ? nullptr
                        : d.materials[std::min<size_t>(static_cast<size_t>(s), d.materials.size() - 1)];
                MaterialInputs(m, cache, o, inst);
                meshes.AddSkinned(*gpu, s, o, inst, d.skin);
            }
        }
    }

    // Draws one camera and adds its counts to the frame's. A camera with a target texture replaces
    // the framebuffer passed in and fills the whole target, ignoring its viewport; any other
    // camera gets its share of the given framebuffer.
    void DrawCamera(eng::Camera& cam, unsigned framebuffer, int fbWidth, int fbHeight, FrameStats& stats) {
        int x = 0, y = 0, w = fbWidth, h = fbHeight;
        if (cam.targetTexture) {
            const RenderTarget& t = cache.Target(*cam.targetTexture);
            framebuffer = t.fbo;
            w = t.width;
            h = t.height;
        } else {
            // The viewport is in fractions of the framebuffer: x 0.5 and width 0.5 on 1280 pixels
            // give x 640 and w 640.
            x = static_cast<int>(std::lround(cam.viewport.x * static_cast<float>(fbWidth)));
            y = static_cast<int>(std::lround(cam.viewport.y * static_cast<float>(fbHeight)));
            w = static_cast<int>(std::lround(cam.viewport.width * static_cast<float>(fbWidth)));
            h = static_cast<int>(std::lround(cam.viewport.height * static_cast<float>(fbHeight)));
        }
        // An area that rounds to nothing leaves before any GL state or count is touched.
        if (w <= 0 || h <= 0) return;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor box. Without it, a camera covering
        // half the screen would wipe the other half as well.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // glClear skips the depth buffer while depth writes are off, so they are turned on in case
        // an earlier pass left them disabled.
        glDepthMask(GL_TRUE);
        if (cam.clear == eng::CameraClear::SolidColor) {
            const eng::Color c = cam.backgroundColor;
            // Alpha is written as 1 whatever the background colour's own alpha is.
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clear == eng::CameraClear::DepthOnly) {
            // Colours already in the framebuffer stay, so this camera's picture lies over them
            // without being hidden by older depth values.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        CameraView view;
        view.view = cam.worldToCameraMatrix();
        view.projection = cam.projectionMatrix();
        view.position = cam.transform().position();
        view.forward = cam.transform().forward();
        view.farClip = cam.farClipPlane;
        LightSetup l = light;
        // Fog takes the background colour, so distant geometry fades into what lies behind it.
        l.fog = cam.backgroundColor;
        // Fog is complete by the far plane at the latest and starts no later than halfway there.
        // With a far plane of 100 and a light fog end of 200, the end becomes 100 and the start at
        // most 50.
        l.fogEnd = std::min(cam.farClipPlane, light.fogEnd);
        l.fogStart = std::min(l.fogStart, l.fogEnd * 0.5f);
        // Shadows cover the ground the camera looks at.
        float reach = 25;
        // Height divided by the downward slope is the distance along the view ray to the plane y =
        // 0: from height 10 with forward.y -0.5 it is 20. Level or upward views never meet that
        // plane in a useful place, so they keep 25.
        if (view.forward.y < -0.05f) reach = std::clamp(view.position.y / -view.forward.y, 5.0f, 60.0f);
        l.shadowFocus = view.position + view.forward * reach;
        // A reach of 20 gives a radius of 18; the shortest reach, 5, is raised to 12, and the
        // longest, 60, is held at 45.
        l.shadowRadius = std::clamp(reach * 0.9f, 12.0f, 45.0f);

        // The snapshot is queued anew for each camera, as both the view and the collected layers
        // may have changed since the last one.
        meshes.Begin(view, l);
        Submit();
        meshes.DrawViewport(framebuffer, x, y, w, h);
        // Added, not assigned: Render zeroes the counts once per frame and each camera contributes
        // its part.
        stats.drawCalls += meshes.stats().drawCalls;
        stats.instances += meshes.stats().instances;

        lines.Begin();
        for (const eng::LineRenderer* line : snapshot.lines()) lines.Add(*line, view.position);
        lines.Draw(view, framebuffer, x, y, w, h);
        stats.drawCalls += lines.drawCalls();

        sprites.Begin();
        SubmitSprites();
        sprites.Draw(view, framebuffer, x, y, w, h);
        stats.drawCalls += sprites.drawCalls();
    }

    // Ground decals and every live particle, as quads.
    void SubmitSprites() {
        eng::EnabledList<eng::Decal>::Walk([&](eng::Decal& d) {
            if (!d.isActiveAndEnabled()) return;
            const eng::Vec3 p = d.transform().position();
            // Degrees to radians: a yaw of 90 becomes about 1.571.
            const float yaw = d.transform().eulerAngles().y * 3.14159265f / 180.0f;
            const unsigned tex = d.texture ? cache.Texture(*d.texture) : 0;
            sprites.Add(
                {p.x, p.y + d.heightOffset, p.z, d.size, d.color.r, d.color.g, d.color.b, d.color.a, yaw, 1},
                tex, false);
        });
        eng::EnabledList<eng::ParticleSystem>::Walk([&](eng::ParticleSystem& ps) {
            if (!ps.isActiveAndEnabled() || ps.particles().empty()) return;
            unsigned tex = 0;
            bool additive = false;
            if (ps.material) {
                if (auto t = ps.material->mainTexture()) tex = cache.Texture(*t);
                additive = ps.material->IsKeywordEnabled("_ADDITIVE");
            }
            const eng::Color tint = ps.material ? ps.material->color() : eng::Color::white();
            for (const eng::Particle& p : ps.particles()) {
                const eng::Vec3 at = ps.WorldPosition(p);
                const eng::Color c = ps.CurrentColor(p);
                // The material colour multiplies the particle's current colour, alpha included:
                // red 0.5 under a tint of 0.5 is drawn as 0.25.
                sprites.Add({at.x, at.y, at.z, ps.CurrentSize(p), c.r * tint.r, c.g * tint.g, c.b * tint.b,
                             c.a * tint.a, 0, 0},
                            tex, additive);
            }
        });
    }

    // The readout in the units of the screen's first scaled canvas (the HUD), so it grows and shrinks
    // with the window as the HUD does, and below the HUD's top-left corner (the level bar across the
    // top, the level label, coins and health bar under it), so it covers none of them.
    void DrawStats(const FrameStats& s, int height, float scale) {
        const std::string text = eng::Format(
            "frame %.1f ms   simulation %.1f ms   render %.1f ms\ndraw calls %d   instances %d   objects %d",
            s.frameMs, s.simulationMs, s.renderMs, s.drawCalls, s.instances, s.objects);
        const float size = kStatsTextSize * scale;
        const float left = kStatsLeft * scale;
        // Heights count up from the bottom edge, so the distance from the top is subtracted: a
        // 1080-pixel window at scale 1 puts the box's top at 896.
        const float top = static_cast<float>(height) - kStatsTop * scale;
        const float pad = kStatsPad * scale;
        // The height of 2.7 text sizes holds the two lines of the readout. The box is queued
        // before the text so that the text lies on it.
        ui.Rect(left, top - size * 2.7f, left + ui.font().MeasureWidth(text, size) + 2 * pad, top,
                {0, 0, 0, 0.55f});
        ui.Text(text, left + pad, top - size * 1.1f, size, {0.85f, 1.0f, 0.85f, 1});
    }

    // Wraps the text first, then sizes the box from the widest line and the number of lines, so it
    // grows upward from a fixed bottom edge.
    void DrawNotice(const std::string& text, bool error, int width, float scale) {
        const float size = kStatsTextSize * scale;
        const float pad = kStatsPad * scale;
        const float left = kStatsLeft * scale;
        // The left margin is kept free on the right too: at scale 1 a 1280-pixel screen leaves
        // 1280 - 48 - 16 = 1216.
        const float room = static_cast<float>(width) - 2 * left - 2 * pad;
        // Wrapped at spaces where a line would be wider than the screen.
        std::vector<std::string> lines;
        std::string line, word;
        // Moves the finished word onto the current line, or closes that line and starts the next
        // with the word. A word wider than the room is not split; it gets a line of its own.
        auto flushWord = [&] {
            const std::string joined = line.empty() ? word : line + " " + word;
            if (!line.empty() && ui.font().MeasureWidth(joined, size) > room) {
                lines.push_back(line);
                line = word;
            } else {
                line = joined;
            }
            word.clear();
        };
        // The added newline pushes out the last word and the last line, which would otherwise be
        // lost. Newlines within the text force a break.
        for (char c : text + "\n") {
            if (c == ' ' || c == '\n') {
                flushWord();
                if (c == '\n') {
                    lines.push_back(line);
                    line.clear();
                }
            } else {
                word += c;
            }
        }
        float widest = 0;
        for (const std::string& l : lines) widest = std::max(widest, ui.font().MeasureWidth(l, size));
        const float lineHeight = size * 1.3f;
        const float bottom = kNoticeBottom * scale;
        // Two lines at scale 1 are 20.8 high each, so the top is 40 + 41.6 + 8 = 89.6.
        const float top = bottom + static_cast<float>(lines.size()) * lineHeight + pad;
        ui.Rect(left, bottom, left + widest + 2 * pad, top, {0, 0, 0, 0.7f});
        const eng::Color color = error ? eng::Color{1.0f, 0.55f, 0.5f, 1} : eng::Color{0.85f, 1.0f, 0.85f, 1};
        for (size_t i = 0; i < lines.size(); ++i)
            ui.Text(lines[i], left + pad,
                    top - pad * 0.5f - static_cast<float>(i + 1) * lineHeight + size * 0.3f, size, color);
    }
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
SceneRenderer::~SceneRenderer() = default;

// Stops at the first step that fails, leaving the later ones uninitialised. The font comes first
// because the UI pass is handed it.
bool SceneRenderer::Init(std::string& error) {
    if (!impl_->font.Load(Font::FindDefault(true), error)) return false;
    return impl_->meshes.Init(error) && impl_->sprites.Init(error) && impl_->lines.Init(error) &&
           impl_->ui.Init(impl_->font, error);
}

// Only the counts in the stats are written here. The millisecond fields are read by the readout,
// so they show whatever the caller left in them.
void SceneRenderer::Render(eng::Engine& engine, unsigned framebuffer, int width, int height,
                           FrameStats& stats) {
    Impl& m = *impl_;
    stats.drawCalls = 0;
    stats.instances = 0;
    m.snapshot.Collect();
    // Read before the camera loop, so collecting again for one camera's layers does not change the
    // light of the frame.
    if (const eng::Light* l = m.snapshot.light()) {
        m.light.direction = l->direction();
        m.light.color = l->color;
        m.light.intensity = l->intensity;
        m.light.shadows = l->castShadows && shadows;
        // One ambient colour becomes a brighter sky and a dimmer, slightly warmer ground: grey 0.5
        // gives sky 0.8 and ground 0.45, 0.425, 0.4.
        m.light.sky = {l->ambient.r * 1.6f, l->ambient.g * 1.6f, l->ambient.b * 1.6f};
        m.light.ground = {l->ambient.r * 0.9f, l->ambient.g * 0.85f, l->ambient.b * 0.8f};
        m.light.ambient = 1.0f;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // With no camera, DrawCamera never runs and nothing else here clears the picture, so the UI
    // would be drawn over old contents.
    if (m.snapshot.cameras().empty()) {
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Cameras that draw into textures first, so the screen's cameras can show those textures. A camera
    // that leaves layers out gets a snapshot of its own.
    m.cameras = m.snapshot.cameras();
    eng::LayerMask collected = eng::LayerMask::All();
    for (int pass = 0; pass < 2; ++pass) {
        for (eng::Camera* cam : m.cameras) {
            // Pass 0 takes the cameras with a target texture, pass 1 the rest; each keeps the
            // list's order.
            if ((cam->targetTexture != nullptr) != (pass == 0)) continue;
            // Collect again only when this camera's mask differs from the snapshot's.
            if (cam->cullingMask != collected) {
                m.snapshot.Collect(cam->cullingMask);
                collected = cam->cullingMask;
            }
            m.DrawCamera(*cam, framebuffer, width, height, stats);
        }
    }
    int objects = 0;
    engine.ForEachObject([&](eng::SceneObject&) {
        ++objects;
        return true;
    });
    stats.objects = objects;
    // Everything up to the UI's Draw is only queued. The order of queueing puts the readout and
    // the notice after the canvases.
    m.ui.Begin(width, height);
    DrawCanvases(m.ui, [&m](const eng::Sprite& sprite, float(&uv)[4]) -> unsigned {
        if (!sprite.texture()) return 0;
        eng::Vec2 lo, hi;
        sprite.UvRect(lo, hi);
        // Engine textures run bottom to top: the sprite's top edge is its larger v.
        uv[0] = lo.x;
        uv[1] = hi.y;
        uv[2] = hi.x;
        uv[3] = lo.y;
        return m.cache.Texture(*sprite.texture());
    });
    if (showStats) m.DrawStats(stats, height, StatsScale(engine));
    if (!notice.empty()) m.DrawNotice(notice, noticeIsError, width, StatsScale(engine));
    m.ui.Draw(framebuffer);
    // Added after the readout's text was built, so the number on screen leaves out the UI's own
    // draw calls while the caller's total includes them.
    stats.drawCalls += m.ui.drawCalls();
    // Comes after the last draw, since the passes use GL objects that the cache handed out during
    // this frame.
    m.cache.EndFrame();
}

}  // namespace rt
