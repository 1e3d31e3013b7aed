#include "runtime/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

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

// The q-quantile (0..1) of the values, nearest rank; 0 for none. Reorders the values.
double Quantile(std::vector<float>& values, double q) {
    if (values.empty()) return 0;
    const auto rank =
        static_cast<size_t>(std::lround(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1)));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
}

double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// Writes the text beside the file first and renames it over, so a failed write never leaves half a
// file where the old one was.
bool WriteTextFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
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
            if (!options.duration) options.duration = 60;
            std::printf("%s: %s; playing a %g-second demonstration off-screen instead (output in %s)\n",
                        app.name.c_str(), error.c_str(), static_cast<double>(*options.duration),
                        demoFolder.c_str());
            options.mode = DisplayMode::Offscreen;
            options.autopilot = true;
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
    const bool windowed = options.mode == DisplayMode::Window;
    if (!drawing && !options.duration) options.duration = 60;  // headless runs end by themselves
    if (options.mode == DisplayMode::Offscreen && !options.duration) options.duration = 10;
    // Without a window every frame advances by the same step: the same run every time.
    if (!windowed && !options.frameTime) options.frameTime = kDefaultFixedFrameTime;
    eng::Screen::SetSize(drawing ? gl->width() : options.width, drawing ? gl->height() : options.height);

    if (!options.dataDir.empty()) eng::DataFolder::SetOverride(options.dataDir);
    eng::Engine engine;
    const uint64_t seed = options.seed.value_or(eng::RandomSource::kDefaultSeed);
    eng::Random::SetSeed(seed);
    auto& input = engine.AddSystem<eng::Input>();
    engine.AddSystem<eng::UiSystem>();  // canvases follow the window; the mouse and touches press the UI
    auto& audio = engine.AddSystem<eng::AudioSystem>();
    if (windowed) {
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
    const StartResult started = app.start ? app.start(engine, options, error) : StartResult::Failed;
    if (started != StartResult::Started) {
        std::fprintf(stderr, "%s: %s\n", app.name.c_str(),
                     error.empty() ? "nothing to start" : error.c_str());
        if (started == StartResult::BadCommandLine) {
            std::fprintf(stderr, "%s", RunOptionsUsage(app.name).c_str());
            return 2;
        }
        return 1;
    }

    // One simulation time per frame, for the median and the 99th percentile at the end.
    std::vector<float> simMs;
    if (options.duration && options.frameTime)
        simMs.reserve(static_cast<size_t>(std::min(*options.duration / *options.frameTime + 2, 1e7f)));
    const bool printProgress = (demo || !drawing || options.mode == DisplayMode::Offscreen) && !options.quiet;
    double progressSimMs = 0;
    int progressFrames = 0;

    SdlInput sdlInput;
    FrameStats stats;
    bool screenshotTaken = false;
    bool readySaid = false;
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
        if (options.autopilot && app.autopilot) app.autopilot(engine);

        float dt = options.frameTime.value_or(kDefaultFixedFrameTime);
        if (!options.frameTime) {
            dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            dt = std::clamp(dt, 0.0f, 0.1f);
        }
        last = frameStart;
        const auto simStart = Clock::now();
        engine.Frame(dt);
        if (gl && !gl->offscreen()) sdlInput.ApplyCursor(input, gl->window());
        stats.simulationMs = static_cast<float>(Ms(Clock::now() - simStart));
        simMs.push_back(stats.simulationMs);
        progressSimMs += stats.simulationMs;
        ++progressFrames;
        if (app.afterFrame) app.afterFrame(engine);
        if (input.GetKeyDown(eng::KeyCode::F3)) renderer.showStats = !renderer.showStats;

        const double now = eng::Time::unscaledTime();
        const bool shotNow = !options.screenshotPath.empty() && !screenshotTaken && options.screenshotAt &&
                             now + 1e-6 >= *options.screenshotAt;
        const bool lastFrame = options.duration && now + 1e-6 >= *options.duration;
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
            if (windowed && !readySaid) {
                // Scripts that drive the window wait for this line before they press anything.
                readySaid = true;
                if (!options.quiet) {
                    std::printf("%s: ready\n", app.name.c_str());
                    std::fflush(stdout);
                }
            }
        }
        if (printProgress && now + 1e-6 >= nextProgress) {
            const std::string game = app.progress ? app.progress(engine) : std::string();
            std::printf("%s: %.0f s, %s%ssim %.2f ms/frame\n", app.name.c_str(), now, game.c_str(),
                        game.empty() ? "" : ", ", progressFrames > 0 ? progressSimMs / progressFrames : 0.0);
            std::fflush(stdout);
            nextProgress += 10;
            progressSimMs = 0;
            progressFrames = 0;
        }
        if (lastFrame) running = false;

        stats.frameMs = static_cast<float>(Ms(Clock::now() - frameStart));
        // The scene's own frame cap, on top of vsync.
        const int cap = eng::Time::targetFrameRate();
        if (windowed && !options.frameTime && cap > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / cap);
            const auto spent = Clock::now() - frameStart;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }

    int status = 0;
    if (!options.dumpScenePath.empty()) {
        if (WriteTextFile(options.dumpScenePath, eng::ContentWriter::DumpSceneText(engine.activeScene()))) {
            std::printf("%s: scene written to %s\n", app.name.c_str(), options.dumpScenePath.c_str());
        } else {
            std::fprintf(stderr, "%s: cannot write the scene dump to '%s'\n", app.name.c_str(),
                         options.dumpScenePath.c_str());
            status = 1;
        }
    }

    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    summary["seed"] = seed;
    summary["game_seconds"] = Round3(eng::Time::unscaledTime());
    if (app.summary) app.summary(engine, summary);
    summary["frames"] = simMs.size();
    summary["sim_ms_median"] = Round3(Quantile(simMs, 0.5));
    summary["sim_ms_p99"] = Round3(Quantile(simMs, 0.99));
    const std::string line = summary.dump();
    std::printf("%s: summary %s\n", app.name.c_str(), line.c_str());
    if (!options.summaryPath.empty() && !WriteTextFile(options.summaryPath, summary.dump(2) + "\n")) {
        std::fprintf(stderr, "%s: cannot write the summary to '%s'\n", app.name.c_str(),
                     options.summaryPath.c_str());
        status = 1;
    }
    if (demo) {
        std::ofstream(demoFolder + "/summary.json") << summary.dump(2) << "\n";
        std::printf("%s: summary and screenshot in %s\n", app.name.c_str(), demoFolder.c_str());
    }
    return status;
}

}  // namespace rt
