// Off-screen render cost of a crowd: N capsule bodies with heads on a ground, lit and shadowed, one
// camera, 1280x720. Prints "render N=<n> ms_per_frame=<median> draw_calls=<k>" per N and writes a
// screenshot of the 2,000-body scene. Then the horde as the game draws it: N walking stickmen (the
// skinned mesh and its animators, no bodies) at 1,000, 5,000 and 10,000, printed as "render N=<n>
// kind=stickman draw_calls=<k> snapshot_ms=<x> frame_ms=<y>": the snapshot collected after the
// animators ran (where the bones' world poses are brought up to date), then the whole frame with
// it, snapshot included; a screenshot of the 5,000. Figures come from the software GL driver when
// there is no GPU.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/StickmanAnimation.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Stickman.h"
#include "engine/scene/Engine.h"
#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "runtime/SceneRenderer.h"

using namespace eng;

namespace {

// Bodies share one mesh and material and heads share another pair, so the objects in the crowd
// differ only in their transforms.
void BuildCrowd(Engine& e, int n) {
    auto& cam = e.CreateObject("Camera").AddComponent<Camera>();
    cam.isMainCamera = true;
    cam.fieldOfView = 55;
    cam.backgroundColor = {0.72f, 0.8f, 0.87f};
    cam.transform().setPosition({0, 30, -42});
    cam.transform().LookAt(Vec3{0, 0, 0});
    e.CreateObject("Sun").AddComponent<Light>().transform().setRotation(Quat::Euler(55, -35, 0));
    auto ground = std::make_shared<Material>("Ground");
    ground->setColor({0.55f, 0.62f, 0.5f});
    ground->EnableKeyword("_GRID");
    auto& g = e.CreateObject("Ground").AddComponent<MeshRenderer>();
    g.mesh = std::make_shared<Mesh>(MeshBuilder::Plane(200, 200));
    g.setSharedMaterial(ground);
    auto body = std::make_shared<Mesh>(MeshBuilder::Capsule(0.35f, 1.5f));
    auto head = std::make_shared<Mesh>(MeshBuilder::Sphere(0.3f, 16, 10));
    auto red = std::make_shared<Material>("Body");
    red->setColor({0.85f, 0.25f, 0.22f});
    auto dark = std::make_shared<Material>("Head");
    dark->setColor({0.2f, 0.2f, 0.24f});
    // The smallest square that holds n bodies: 500 gives ceil(22.36) = 23, so 529 cells, and the
    // cells left over at the end stay empty.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        auto& o = e.CreateObject("Body");
        // The remainder picks the column and the quotient the row. With side 23 the columns run
        // from -11.5 * 1.1 = -12.65 to 10.5 * 1.1 = 11.55, so the grid sits half a cell off the
        // origin.
        o.transform().setPosition({(static_cast<float>(i % side) - side * 0.5f) * 1.1f, 1,
                                   (static_cast<float>(i / side) - side * 0.5f) * 1.1f});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = body;
        r.setSharedMaterial(red);
        // The head is a child of its body, so its offset is local and n bodies make 2n renderers
        // besides the ground.
        auto& h = e.CreateObject("Head", &o.transform());
        h.transform().setLocalPosition({0, 0.95f, 0});
        auto& hr = h.AddComponent<MeshRenderer>();
        hr.mesh = head;
        hr.setSharedMaterial(dark);
    }
}

// N walking stickmen in a square around the origin and a camera high above that sees them all.
void BuildHorde(Engine& e, int n) {
    AnimationSystem::Install(e);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float spacing = 1.2f;
    // Half the width of the square, from which the camera, ground and placement are all derived.
    // For n = 1000, side is 32 and half is 19.2; for n = 10000 they are 100 and 60.
    const float half = static_cast<float>(side) * spacing * 0.5f;
    auto& cam = e.CreateObject("Camera").AddComponent<Camera>();
    cam.isMainCamera = true;
    cam.fieldOfView = 55;
    // The view has to reach across the largest horde: at n = 10000 the camera stands at (0, 84,
    // -84) and the farthest stickman is about 176 units away.
    cam.farClipPlane = 1000;
    cam.backgroundColor = {0.72f, 0.8f, 0.87f};
    // Height and distance grow with half, so each horde size is framed alike; a fixed position
    // would leave the outer rows of a large horde out of view.
    cam.transform().setPosition({0, half * 1.3f + 6, -half * 1.3f - 6});
    cam.transform().LookAt(Vec3{0, 0, -half * 0.15f});
    e.CreateObject("Sun").AddComponent<Light>().transform().setRotation(Quat::Euler(55, -35, 0));
    auto ground = std::make_shared<Material>("Ground");
    ground->setColor({0.55f, 0.62f, 0.5f});
    ground->EnableKeyword("_GRID");
    auto& g = e.CreateObject("Ground").AddComponent<MeshRenderer>();
    g.mesh = std::make_shared<Mesh>(MeshBuilder::Plane(half * 2 + 20, half * 2 + 20));
    g.setSharedMaterial(ground);
    auto body = std::make_shared<Material>("Enemy");
    body->setColor({0.85f, 0.25f, 0.22f});
    auto mesh = Stickman::CreateMesh();
    for (int i = 0; i < n; ++i) {
        SceneObject& s = Stickman::Build(e, nullptr, body, mesh);
        s.transform().setPosition({static_cast<float>(i % side) * spacing - half, 0,
                                   static_cast<float>(i / side) * spacing - half});
        // Headings are spread without randomness, so every run draws the same scene. As 37 and 360
        // share no factor, a heading comes back only after 360 stickmen.
        s.transform().setRotation(Quat::Euler(0, static_cast<float>(i * 37 % 360), 0));
        // The parameters are set while building, so the walk is already requested when the caller
        // runs the first engine frame.
        Animator& anim = StickmanAnimation::AddAnimators(s, false);
        anim.SetBool("IsPause", false);
        anim.SetTrigger("Walk");
    }
}

// Takes a copy, so the caller's samples keep their order. The vector must not be empty, and an
// even count yields the upper middle value: of 10 samples, the sixth smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The horde benchmark; false when the renderer cannot start.
bool BenchHorde(rt::GlContext& gl, std::string& error) {
    // Engine and renderer are built anew for each size and destroyed at the end of the pass, the
    // renderer first, while the GL context belongs to the caller and outlives them all.
    for (int n : {1000, 5000, 10000}) {
        Engine engine;
        BuildHorde(engine, n);
        engine.Frame(1.0f / 60);
        rt::SceneRenderer renderer;
        if (!renderer.Init(error)) return false;
        // Serves the separate timing and the skinned count printed below; Render is given the
        // engine, not this object.
        RenderScene snapshot;
        rt::FrameStats stats;
        std::vector<double> collect, frame;
        for (int f = 0; f < 14; ++f) {
            // Runs before the clock starts, so the cost of animating is in neither figure, yet
            // each Collect meets freshly moved bones.
            engine.Frame(1.0f / 60);
            const auto a = std::chrono::steady_clock::now();
            snapshot.Collect();
            const auto b = std::chrono::steady_clock::now();
            renderer.Render(engine, gl.screenFramebuffer(), 1280, 720, stats);
            // GL may only queue commands, so the clock is read after glFinish has waited for them
            // to complete; otherwise the figure could miss much of the drawing.
            glFinish();
            const auto c = std::chrono::steady_clock::now();
            // The first 4 of 14 frames are warm-up and are dropped, which leaves 10 samples.
            if (f >= 4) {
                collect.push_back(std::chrono::duration<double, std::milli>(b - a).count());
                frame.push_back(std::chrono::duration<double, std::milli>(c - a).count());
            }
        }
        std::printf("render N=%d kind=stickman draw_calls=%d snapshot_ms=%.2f frame_ms=%.2f skinned=%zu\n", n,
                    stats.drawCalls, Median(collect), Median(frame), snapshot.skinned().size());
        std::fflush(stdout);
        if (n == 5000) {
            const std::string path = std::string(ARENA_SOURCE_DIR) + "/build/render_stickmen_5000.png";
            // A failed write only leaves out this line; the benchmark carries on.
            if (rt::WritePng(path, rt::ReadFramebuffer(gl.screenFramebuffer(), 1280, 720), error))
                std::printf("render screenshot=%s\n", path.c_str());
        }
    }
    return true;
}

}  // namespace

int main() {
    std::string error;
    // The context has to exist before any renderer is initialised, and its size matches the one
    // passed to Render and ReadFramebuffer.
    auto gl = rt::GlContext::CreateOffscreen(1280, 720, error);
    if (!gl) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    Screen::SetSize(1280, 720);
    for (int n : {500, 2000, 5000}) {
        Engine engine;
        BuildCrowd(engine, n);
        // The engine advances once only, so the loop below draws an unchanging scene and times
        // rendering alone, unlike the horde, which moves between frames.
        engine.Frame(1.0f / 60);
        rt::SceneRenderer renderer;
        if (!renderer.Init(error)) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            return 1;
        }
        rt::FrameStats stats;
        std::vector<double> ms;
        for (int frame = 0; frame < 25; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            renderer.Render(engine, gl->screenFramebuffer(), 1280, 720, stats);
            glFinish();
            const auto end = std::chrono::steady_clock::now();
            // Drops 5 warm-up frames and keeps 20 samples, so the median printed below is the
            // eleventh smallest.
            if (frame >= 5) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
        std::sort(ms.begin(), ms.end());
        std::printf("render N=%d ms_per_frame=%.2f draw_calls=%d instances=%d\n", n, ms[ms.size() / 2],
                    stats.drawCalls, stats.instances);
        std::fflush(stdout);
        if (n == 2000) {
            const std::string path = std::string(ARENA_SOURCE_DIR) + "/build/render_2000.png";
            if (rt::WritePng(path, rt::ReadFramebuffer(gl->screenFramebuffer(), 1280, 720), error))
                std::printf("render screenshot=%s\n", path.c_str());
        }
    }
    if (!BenchHorde(*gl, error)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
