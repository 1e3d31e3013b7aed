// Off-screen render cost of a crowd: N capsule bodies with heads on a ground, lit and shadowed, one
// camera, 1280x720. Prints "render N=<n> ms_per_frame=<median> draw_calls=<k>" per N and writes a
// screenshot of the 2,000-body scene. Figures come from the software GL driver when there is no GPU.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Engine.h"
#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "runtime/SceneRenderer.h"

using namespace eng;

namespace {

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
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        auto& o = e.CreateObject("Body");
        o.transform().setPosition({(static_cast<float>(i % side) - side * 0.5f) * 1.1f, 1,
                                   (static_cast<float>(i / side) - side * 0.5f) * 1.1f});
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = body;
        r.setSharedMaterial(red);
        auto& h = e.CreateObject("Head", &o.transform());
        h.transform().setLocalPosition({0, 0.95f, 0});
        auto& hr = h.AddComponent<MeshRenderer>();
        hr.mesh = head;
        hr.setSharedMaterial(dark);
    }
}

}  // namespace

int main() {
    std::string error;
    auto gl = rt::GlContext::CreateOffscreen(1280, 720, error);
    if (!gl) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    Screen::SetSize(1280, 720);
    for (int n : {500, 2000, 5000}) {
        Engine engine;
        BuildCrowd(engine, n);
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
    return 0;
}
