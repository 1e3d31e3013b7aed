#include "runtime/DesktopApp.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/assets/ContentWriter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "runtime/SceneRenderer.h"
#include "runtime/SdlAudioBackend.h"
#include "runtime/SdlInput.h"

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string MakeDemoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arena-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path().string();
    return pattern;
}

}  // namespace

int RunDesktopApp(int argc, char** argv, const AppDescription& app) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseRunOptions(args);
    if (parsed.help) {
        std::printf("%s", RunOptionsUsage(app.name).c_str());
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", app.name.c_str(), parsed.error.c_str(),
                     RunOptionsUsage(app.name).c_str());
        return 2;
    }
    return RunDesktopApp(parsed.options, app);
}

int RunDesktopApp(const RunOptions& given, const AppDescription& app) {
    RunOptions options = given;
    bool demo = false;
    std::string demoFolder;

    std::unique_ptr<GlContext> gl;
    std::string error;
    if (options.mode == DisplayMode::Window) {
        ContextOptions co;
        co.title = app.title;
        co.width = options.width;
        co.height = options.height;
        co.vsync = options.vsync;
        gl = GlContext::CreateWindowed(co, error);
        if (!gl) {
            // Nobody can see a window here: play the demonstration off-screen so the run still shows.
            demo = true;
            demoFolder = MakeDemoFolder();
            if (!options.seconds) options.seconds = 60;
            std::printf("%s: %s; playing a %g-second demonstration off-screen instead (output in %s)\n",
                        app.name.c_str(), error.c_str(), static_cast<double>(*options.seconds),
                        demoFolder.c_str());
            options.mode = DisplayMode::Offscreen;
            options.bot = true;
            if (options.screenshotPath.empty()) options.screenshotPath = demoFolder + "/screenshot.png";
        }
    }
    if (options.mode == DisplayMode::Offscreen) {
        gl = GlContext::CreateOffscreen(options.width, options.height, error);
        if (!gl) {
            std::fprintf(stderr, "%s: cannot render off-screen: %s\n", app.name.c_str(), error.c_str());
            return 1;
        }
    }
    const bool drawing = gl != nullptr;
    if (!drawing && !options.seconds) options.seconds = 60;  // headless runs end by themselves
    if (options.mode == DisplayMode::Offscreen && !options.seconds) options.seconds = 10;
    // Off-screen and headless frames advance by a fixed step: the same run every time.
    const bool fixedStep = options.fixedStep || options.mode != DisplayMode::Window;
    eng::Screen::SetSize(drawing ? gl->width() : options.width, drawing ? gl->height() : options.height);

    if (!options.dataDir.empty()) eng::DataFolder::SetOverride(options.dataDir);
    eng::Engine engine;
    if (options.seed) eng::Random::SetSeed(*options.seed);
    auto& input = engine.AddSystem<eng::Input>();
    engine.AddSystem<eng::UiSystem>();  // canvases follow the window; the mouse and touches press the UI
    auto& audio = engine.AddSystem<eng::AudioSystem>();
    if (options.mode == DisplayMode::Window) {
        std::string audioError;
        if (auto device = SdlAudioBackend::Open(audioError)) {
            audio.SetBackend(std::move(device));
        } else {
            eng::Log::Info("Sound is off: " + audioError);
        }
    }

    SceneRenderer renderer;
    renderer.showStats = options.showStats;
    if (drawing && !renderer.Init(error)) {
        std::fprintf(stderr, "%s: renderer: %s\n", app.name.c_str(), error.c_str());
        return 1;
    }
    if (!app.start || !app.start(engine, options, error)) {
        std::fprintf(stderr, "%s: %s\n", app.name.c_str(),
                     error.empty() ? "nothing to start" : error.c_str());
        return 1;
    }

    SdlInput sdlInput;
    FrameStats stats;
    bool screenshotTaken = false;
    double nextProgress = 10;
    auto last = Clock::now();
    bool running = true;
    while (running) {
        const auto frameStart = Clock::now();
        if (gl && !gl->offscreen()) {
            SDL_Event e;
            while (SDL_PollEvent(&e) != 0) {
                if (e.type == SDL_QUIT) running = false;
                sdlInput.Handle(e, input, gl->window());
            }
            eng::Screen::SetSize(gl->width(), gl->height());
        }
        if (options.bot && app.bot) app.bot(engine);

        float dt = 1.0f / 60.0f;
        if (!fixedStep) {
            dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            dt = std::clamp(dt, 0.0f, 0.1f);
        }
        last = frameStart;
        const auto simStart = Clock::now();
        engine.Frame(dt);
        stats.simulationMs = static_cast<float>(Ms(Clock::now() - simStart));
        if (input.GetKeyDown(eng::KeyCode::F3)) renderer.showStats = !renderer.showStats;

        const double now = eng::Time::unscaledTime();
        const bool shotNow = !options.screenshotPath.empty() && !screenshotTaken && options.screenshotAt &&
                             now + 1e-6 >= *options.screenshotAt;
        const bool lastFrame = options.seconds && now + 1e-6 >= *options.seconds;
        if (drawing) {
            const auto renderStart = Clock::now();
            renderer.Render(engine, gl->screenFramebuffer(), gl->width(), gl->height(), stats);
            stats.renderMs = static_cast<float>(Ms(Clock::now() - renderStart));
            if (shotNow || (lastFrame && !screenshotTaken && !options.screenshotPath.empty())) {
                Image img = ReadFramebuffer(gl->screenFramebuffer(), gl->width(), gl->height());
                if (WritePng(options.screenshotPath, img, error)) {
                    std::printf("%s: screenshot %s at %.2f s\n", app.name.c_str(),
                                options.screenshotPath.c_str(), now);
                    std::fflush(stdout);
                } else {
                    std::fprintf(stderr, "%s: screenshot: %s\n", app.name.c_str(), error.c_str());
                }
                screenshotTaken = true;
            }
            gl->Present();
        }
        if ((demo || !drawing) && now >= nextProgress) {
            std::printf("%s: %.0f s played\n", app.name.c_str(), now);
            std::fflush(stdout);
            nextProgress += 10;
        }
        if (lastFrame) running = false;

        stats.frameMs = static_cast<float>(Ms(Clock::now() - frameStart));
        // The scene's own frame cap, on top of vsync.
        const int cap = eng::Time::targetFrameRate();
        if (!fixedStep && cap > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / cap);
            const auto spent = Clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }

    if (!options.dumpScenePath.empty()) {
        std::ofstream dump(options.dumpScenePath);
        dump << eng::ContentWriter::DumpSceneText(engine.activeScene());
        if (!dump) {
            std::fprintf(stderr, "%s: cannot write the scene dump to '%s'\n", app.name.c_str(),
                         options.dumpScenePath.c_str());
            return 1;
        }
        std::printf("%s: scene written to %s\n", app.name.c_str(), options.dumpScenePath.c_str());
    }
    if (app.summary && (demo || !drawing)) {
        const std::string text = app.summary(engine);
        std::printf("%s", text.c_str());
        if (demo) {
            std::ofstream(demoFolder + "/summary.txt") << text;
            std::printf("%s: summary and screenshot in %s\n", app.name.c_str(), demoFolder.c_str());
        }
    }
    return 0;
}

}  // namespace rt
