/*
 * Runs the program once, from command line to exit status, in a window, off-screen or headless,
 * and optionally records or replays it. Setup goes from checks to display, data folder, engine and
 * the app's start, and that order matters because each step relies on the ones before. The loop
 * then gathers input, fixes the frame's time step, writes it to the recording, simulates, draws
 * and decides whether this was the last frame. Afterwards the recording, scene dump and summary
 * are written. The app takes part through optional callbacks, while `options` is a working copy
 * that a replay or a missing window changes on the way.
 */
#include "runtime/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "engine/assets/ContentWriter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "runtime/AppSettingsApplier.h"
#include "runtime/GlContext.h"
#include "runtime/Image.h"
#include "runtime/OutputFile.h"
#include "runtime/ReplayFile.h"
#include "runtime/SceneRenderer.h"
#include "runtime/SdlAudioBackend.h"
#include "runtime/SdlInput.h"
#include "runtime/StopSignals.h"

namespace rt {
namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The q-quantile (0..1) of the values, nearest rank; 0 for none. Reorders the values.
double Quantile(std::vector<float>& values, double q) {
    if (values.empty()) return 0;
    // The rank runs from 0 to size - 1: for five values q = 0.99 gives 3.96, rounded to 4, the
    // largest.
    const auto rank =
        static_cast<size_t>(std::lround(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1)));
    // Puts just the wanted rank in its place, which is cheaper than a full sort.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
}

double Round3(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// The data folder of a replay: a fresh temporary folder holding the recorded store, removed (with
// whatever the run saved into it) once the engine that saves into it is gone.
class ReplayDataFolder {
public:
    ReplayDataFolder() = default;
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;
    ~ReplayDataFolder() {
        // Empty as long as Create has not made a folder; then no override was set and there is
        // nothing to undo.
        if (folder_.empty()) return;
        // The shared store is reopened away from the folder before the folder is removed. The
        // error code keeps remove_all from throwing out of a destructor.
        eng::DataFolder::SetOverride({});
        eng::PreferenceStore::ReopenShared();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Fills the folder with the recorded entries and points the shared store at it. Returns false
    // with `error` set if the folder or its store cannot be written.
    bool Create(const std::map<std::string, std::string, std::less<>>& entries, std::string& error) {
        std::string pattern = (std::filesystem::temp_directory_path() / "arena-replay-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so afterwards `pattern` holds the real
        // path.
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a scratch data folder: " + std::string(std::strerror(errno));
            return false;
        }
        // Set before the store is written, so the destructor removes the folder even if the save
        // fails.
        folder_ = pattern;
        {
            // The inner block ends this store before the shared one is opened on the same folder.
            eng::PreferenceStore store(folder_ / "preferences.json");
            for (const auto& [key, value] : entries) store.SetString(key, value);
            if (!store.Save()) {
                error = "cannot write the recorded data into " + folder_.string();
                return false;
            }
        }
        eng::DataFolder::SetOverride(folder_);
        eng::PreferenceStore::ReopenShared();
        return true;
    }

private:
    std::filesystem::path folder_;
};

const char* SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

// Falls back to the temporary folder itself when no folder of its own can be made, so the
// demonstration still has a place to write to.
std::string MakeDemoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "arena-demo-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path().string();
    return pattern;
}

}  // namespace

// Parses the arguments and passes them on. Help goes to standard output with status 0, a bad
// command line to standard error with status 2. argv must hold at least the program name.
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

// Returns 0 when all went well, 1 when setup or an output failed, 2 for unusable options or an
// unusable replay file, and 128 plus the signal number when a signal ended an otherwise successful
// run.
int RunDesktopApp(const RunOptions& given, const AppDescription& app) {
    RunOptions options = given;
    bool demo = false;
    std::string demoFolder;
    std::string error;

    // A replay decides what the run is; the command line only how to show it and what to write.
    std::optional<ReplayFile> replay;
    if (!options.replayPath.empty()) {
        replay.emplace();
        if (!replay->Read(options.replayPath, error)) {
            std::fprintf(stderr, "%s: replay file '%s': %s\n", app.name.c_str(), options.replayPath.c_str(),
                         error.c_str());
            return 2;
        }
        // The recorded input means something only to the program that took it, so another
        // program's file is refused.
        if (replay->program != app.name) {
            std::fprintf(stderr, "%s: replay file '%s' was recorded by '%s', not by this program\n",
                         app.name.c_str(), options.replayPath.c_str(), replay->program.c_str());
            return 2;
        }
        options.seed = replay->seed;
        options.scene = replay->scene;
        options.width = replay->width;
        options.height = replay->height;
        options.playerHealth = replay->playerHealth;
        options.give = replay->give;
        options.maxEnemies = replay->maxEnemies;
        options.frameTime = replay->frameTime;
        // The number of recorded frames ends a replay, not a time, and no autopilot may add input
        // to the recorded one.
        options.duration.reset();
        options.autopilot = false;
    }
    if (!options.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.contentDir, ec)) {
            std::fprintf(stderr, "%s: --content: '%s' is not a folder\n%s", app.name.c_str(),
                         options.contentDir.c_str(), RunOptionsUsage(app.name).c_str());
            return 2;
        }
        // Made absolute, so the override does not depend on the working directory later on.
        eng::ContentFolder::SetOverride(std::filesystem::absolute(options.contentDir, ec));
    }
    // A long run should not end in an output file it could never write.
    const std::pair<const char*, const std::string*> outputs[] = {{"the summary", &options.summaryPath},
                                                                  {"the scene dump", &options.dumpScenePath},
                                                                  {"the screenshot", &options.screenshotPath},
                                                                  {"the recording", &options.recordPath}};
    for (const auto& [what, path] : outputs) {
        if (!path->empty() && !CheckOutputPath(*path, error)) {
            std::fprintf(stderr, "%s: cannot write %s to '%s': %s\n", app.name.c_str(), what, path->c_str(),
                         error.c_str());
            return 1;
        }
    }
    // Declared before the engine: a signal during the save at the engine's end still only asks.
    StopSignals::Scope signals;

    std::unique_ptr<GlContext> gl;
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
            // Set before the message below, which reads the duration whenever there is no replay.
            if (!options.duration && !replay) options.duration = 60;
            std::printf("%s: %s; playing a %g-second demonstration off-screen instead (output in %s)\n",
                        app.name.c_str(), error.c_str(),
                        replay ? replay->Seconds() : static_cast<double>(*options.duration),
                        demoFolder.c_str());
            // Changing the mode here sends the run into the off-screen branch that follows, which
            // is why that one is a separate `if` and not an `else`.
            options.mode = DisplayMode::Offscreen;
            options.autopilot = !replay;
            // A screenshot path from the command line wins over the demonstration's own.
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
    // False only for headless runs: in the other two modes a missing context has already ended the
    // function or switched the mode.
    const bool drawing = gl != nullptr;
    const bool windowed = options.mode == DisplayMode::Window;
    if (!replay) {
        // Without a --duration, headless runs get 60 seconds and off-screen ones 10, while a
        // window stays open until something ends it. A demonstration has its 60 already.
        if (!drawing && !options.duration) options.duration = 60;  // headless runs end by themselves
        if (options.mode == DisplayMode::Offscreen && !options.duration) options.duration = 10;
        // Without a window every frame advances by the same step: the same run every time.
        if (!windowed && !options.frameTime) options.frameTime = kDefaultFixedFrameTime;
    }
    // A replay lays the game out for the screen it was recorded on, whatever the window is.
    if (replay) {
        eng::Screen::SetSize(replay->width, replay->height);
    } else {
        // The context's size is used when there is one, since it may differ from the size asked
        // for.
        eng::Screen::SetSize(drawing ? gl->width() : options.width, drawing ? gl->height() : options.height);
    }

    // Declared before the engine: the folder outlives the run manager's save when the scene goes.
    ReplayDataFolder replayData;
    // The data folder is settled before the engine exists and app.start runs, so both find the
    // right store. A replay ignores --data-dir's value in favour of the recorded entries.
    if (replay) {
        if (!replayData.Create(replay->store, error)) {
            std::fprintf(stderr, "%s: %s\n", app.name.c_str(), error.c_str());
            return 1;
        }
    } else if (!options.dataDir.empty()) {
        eng::DataFolder::SetOverride(options.dataDir);
    }
    eng::Engine engine;
    // Kept in a variable because the recording's header and the summary name it too, including
    // when it is the default.
    const uint64_t seed = options.seed.value_or(eng::RandomSource::kDefaultSeed);
    eng::Random::SetSeed(seed);
    auto& input = engine.AddSystem<eng::Input>();
    engine.AddSystem<eng::UiSystem>();  // canvases follow the window; the mouse and touches press the UI
    auto& audio = engine.AddSystem<eng::AudioSystem>();
    SdlAudioBackend* sound = nullptr;
    // Sound is opened for windowed runs alone; without a device the game goes on silently.
    if (windowed) {
        std::string audioError;
        if (auto device = SdlAudioBackend::Open(audioError)) {
            // The audio system takes ownership in the next line; this plain pointer remains for
            // the settings applier.
            sound = device.get();
            audio.SetBackend(std::move(device));
        } else {
            eng::Log::Info("Sound is off: " + audioError);
        }
    }

    // The recording: its header now, a line per frame as it runs, the end line when it ends.
    const bool recording = !options.recordPath.empty();
    std::string record;
    std::vector<eng::InputEvent> fed;
    // The size last written to the recording. A frame carries a size only when it differs from
    // this one.
    std::pair<int, int> recordedScreen{eng::Screen::width(), eng::Screen::height()};
    if (recording) {
        ReplayFile header;
        header.program = app.name;
        header.seed = seed;
        header.scene = options.scene;
        header.width = recordedScreen.first;
        header.height = recordedScreen.second;
        header.playerHealth = options.playerHealth;
        header.give = options.give;
        header.maxEnemies = options.maxEnemies;
        header.mode = options.mode == DisplayMode::Window      ? "window"
                      : options.mode == DisplayMode::Offscreen ? "offscreen"
                                                               : "headless";
        header.frameTime = options.frameTime;
        header.duration = options.duration;
        header.autopilot = options.autopilot;
        // Taken before app.start can change the store, so a replay begins with the same entries as
        // this run.
        header.store = eng::PreferenceStore::Shared().values();
        record = header.HeaderText();
        // Collects the input fed to the engine, whatever its source, until the frame that uses it
        // is written.
        input.onFeed = [&fed](const eng::InputEvent& e) { fed.push_back(e); };
    }

    SceneRenderer renderer;
    renderer.showStats = options.showStats;
    if (drawing && !renderer.Init(error)) {
        std::fprintf(stderr, "%s: renderer: %s\n", app.name.c_str(), error.c_str());
        return 1;
    }
    const StartResult started = app.start ? app.start(engine, options, error) : StartResult::Failed;
    // On a bad command line the usage is printed and the status is 2; other failures give 1.
    if (started != StartResult::Started) {
        std::fprintf(stderr, "%s: %s\n", app.name.c_str(),
                     error.empty() ? "nothing to start" : error.c_str());
        if (started == StartResult::BadCommandLine) {
            std::fprintf(stderr, "%s", RunOptionsUsage(app.name).c_str());
            return 2;
        }
        return 1;
    }
    fed.clear();  // only what arrives between frames belongs to a frame
    // The game's window, drawing and sound settings, from now on and whenever they change.
    eng::AppSettings::Current().quitRequested = false;
    // A null pointer withholds a part from the settings: the window when it is off-screen or
    // replaying, the renderer when nothing is drawn, the sound when no device was opened.
    AppSettingsApplier appSettings(gl && !gl->offscreen() && !replay ? gl->window() : nullptr,
                                   drawing ? &renderer : nullptr, sound, options.sizeGiven);
    appSettings.Apply();

    // One simulation time per frame, for the median and the 99th percentile at the end.
    std::vector<float> simMs;
    if (replay) {
        simMs.reserve(replay->frames.size());
    } else if (options.duration && options.frameTime) {
        // One entry per expected frame and two spare: 10 seconds at 0.02 give about 502. The cap
        // keeps a tiny step from reserving an enormous block.
        simMs.reserve(static_cast<size_t>(std::min(*options.duration / *options.frameTime + 2, 1e7f)));
    }
    const bool printProgress = (demo || !drawing || options.mode == DisplayMode::Offscreen) && !options.quiet;
    double progressSimMs = 0;
    int progressFrames = 0;

    SdlInput sdlInput;
    FrameStats stats;
    bool screenshotTaken = false;
    bool readySaid = false;
    bool screenshotFailed = false;
    double nextProgress = 10;
    auto last = Clock::now();
    // A replay without frames skips the loop, which would otherwise read frames[0] of an empty
    // list.
    bool running = !replay || !replay->frames.empty();
    bool quit = false;  // the window was closed
    size_t frameIndex = 0;
    while (running) {
        const auto frameStart = Clock::now();
        if (gl && !gl->offscreen()) {
            SDL_Event e;
            while (SDL_PollEvent(&e) != 0) {
                // Closing the window also ends a replay, although its other events are ignored.
                if (e.type == SDL_QUIT) quit = true;
                // A replay's input comes from its file alone.
                if (!replay) sdlInput.Handle(e, input, gl->window());
            }
            // Follows a resized window before the frame is simulated; a replay takes its sizes
            // from the file instead.
            if (!replay) eng::Screen::SetSize(gl->width(), gl->height());
        }
        // Runs before the step is recorded, so input the autopilot feeds belongs to this frame.
        if (options.autopilot && app.autopilot) app.autopilot(engine);

        float dt = options.frameTime.value_or(kDefaultFixedFrameTime);
        if (replay) {
            // The index stays in range because the loop ends once frameIndex reaches the number of
            // frames.
            const ReplayFrame& frame = replay->frames[frameIndex];
            if (frame.screen) eng::Screen::SetSize(frame.screen->first, frame.screen->second);
            // Recorded events must be fed before engine.Frame, as they were when the frame was
            // first played.
            for (const eng::InputEvent& e : frame.events) input.Feed(e);
            dt = frame.dt;
        } else if (!options.frameTime) {
            dt = static_cast<float>(std::chrono::duration<double>(frameStart - last).count());
            // After a long stall the game advances by at most a tenth of a second: a 2-second
            // pause counts as 0.1.
            dt = std::clamp(dt, 0.0f, 0.1f);
        }
        last = frameStart;
        // Written before the simulation, because step, screen size and events are what the frame
        // is about to use.
        if (recording) {
            ReplayFrame frame;
            frame.dt = dt;
            const std::pair<int, int> screen{eng::Screen::width(), eng::Screen::height()};
            if (screen != recordedScreen) frame.screen = recordedScreen = screen;
            // The swap hands over the events and leaves `fed` empty.
            frame.events.swap(fed);
            record += ReplayFile::FrameText(frame);
        }
        // From here on the number of frames run, this one included; the replay's end test and the
        // recording's end line count on that.
        ++frameIndex;
        const auto simStart = Clock::now();
        engine.Frame(dt);
        if (gl && !gl->offscreen()) sdlInput.ApplyCursor(input, gl->window());
        // Covers the engine's frame and the cursor update, not the drawing.
        stats.simulationMs = static_cast<float>(Ms(Clock::now() - simStart));
        fed.clear();  // fed by the frame itself: it feeds the same again when replayed
        simMs.push_back(stats.simulationMs);
        progressSimMs += stats.simulationMs;
        ++progressFrames;
        if (app.afterFrame) app.afterFrame(engine);
        if (input.GetKeyDown(eng::KeyCode::F3)) renderer.showStats = !renderer.showStats;

        const double now = eng::Time::unscaledTime();
        // Comes before the quit check, so a setting changed during this frame takes effect before
        // it is drawn.
        appSettings.Apply();
        // QUIT in the game's menus ends the program as closing the window does.
        if (AppSettingsApplier::QuitRequested()) quit = true;
        // A signal is acted on only here, so the current frame is finished and the outputs below
        // are still written.
        const bool stopping = quit || StopSignals::Received() != 0;
        // The small tolerance is for time summed from many steps, which can come to 9.9999999
        // where 10 is meant; otherwise the shot would be a frame late.
        const bool shotNow = !options.screenshotPath.empty() && !screenshotTaken && options.screenshotAt &&
                             now + 1e-6 >= *options.screenshotAt;
        const bool finished = app.finished && app.finished(engine);
        // A replay ends by its frame count, other runs by their duration if they have one.
        // Closing, a signal or the app's own `finished` ends either kind.
        const bool lastFrame = stopping || finished ||
                               (replay ? frameIndex == replay->frames.size()
                                       : options.duration && now + 1e-6 >= *options.duration);
        if (drawing) {
            const auto renderStart = Clock::now();
            if (app.notice) renderer.notice = app.notice(engine, renderer.noticeIsError);
            // The statistics shown mix two frames: the simulation time is this frame's, the render
            // and frame times are the previous one's.
            renderer.Render(engine, gl->screenFramebuffer(), gl->width(), gl->height(), stats);
            stats.renderMs = static_cast<float>(Ms(Clock::now() - renderStart));
            // If the chosen moment never came, or none was given, the last frame is the one
            // pictured. The pixels are read before Present, since a swap may leave the back buffer
            // undefined.
            if (shotNow || (lastFrame && !screenshotTaken && !options.screenshotPath.empty())) {
                Image img = ReadFramebuffer(gl->screenFramebuffer(), gl->width(), gl->height());
                if (WritePng(options.screenshotPath, img, error)) {
                    std::printf("%s: screenshot %s at %.2f s\n", app.name.c_str(),
                                options.screenshotPath.c_str(), now);
                    std::fflush(stdout);
                } else {
                    std::fprintf(stderr, "%s: screenshot: %s\n", app.name.c_str(), error.c_str());
                    screenshotFailed = true;
                }
                // Set after a failure too, so the write is tried once and not again at each frame.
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
        // At most one line per frame, with the average simulation time since the line before it.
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

        // Measured before the sleep below, so the figure shows the work done and not the waiting.
        stats.frameMs = static_cast<float>(Ms(Clock::now() - frameStart));
        // The scene's own frame cap, on top of vsync; a replay in a window keeps its recorded pace.
        const int cap = eng::Time::targetFrameRate();
        // Seconds this frame should last: the recorded step in a replay, 1/60 for a cap of 60, and
        // 0 for no limit.
        const double budget = replay ? dt : cap > 0 ? 1.0 / cap : 0.0;
        // A window with a fixed frame time and no replay is not held back here. The sleep covers
        // just what is left of the budget.
        if (windowed && (replay || !options.frameTime) && budget > 0) {
            const auto spent = Clock::now() - frameStart;
            const auto wanted = std::chrono::duration<double>(budget);
            if (spent < wanted) std::this_thread::sleep_for(wanted - spent);
        }
    }
    const int stoppedBy = StopSignals::Received();
    if (stoppedBy != 0) {
        std::printf("%s: %s: the run ends at %.2f s\n", app.name.c_str(), SignalName(stoppedBy),
                    static_cast<double>(eng::Time::unscaledTime()));
        std::fflush(stdout);
    }

    int status = screenshotFailed ? 1 : 0;
    // Can happen when a replay holds no frames, as the loop then never draws.
    if (!options.screenshotPath.empty() && !screenshotTaken && drawing) {
        std::fprintf(stderr, "%s: no screenshot was taken: the run ended before a frame was drawn\n",
                     app.name.c_str());
        status = 1;
    }
    // Reports a failed write and sets the status, but does not stop: the remaining outputs are
    // still tried.
    auto write = [&](const char* what, const std::string& path, const std::string& bytes) {
        if (WriteOutputFile(path, bytes, error)) return true;
        std::fprintf(stderr, "%s: cannot write %s to '%s': %s\n", app.name.c_str(), what, path.c_str(),
                     error.c_str());
        status = 1;
        return false;
    };
    if (recording && write("the recording", options.recordPath, record + ReplayFile::EndText(frameIndex)))
        std::printf("%s: recording written to %s (%zu frames)\n", app.name.c_str(),
                    options.recordPath.c_str(), frameIndex);
    if (!options.dumpScenePath.empty() && write("the scene dump", options.dumpScenePath,
                                                eng::ContentWriter::DumpSceneText(engine.activeScene())))
        std::printf("%s: scene written to %s\n", app.name.c_str(), options.dumpScenePath.c_str());

    // The ordered kind keeps the keys as they are added: seed and time first, then the app's own,
    // then the frame figures.
    nlohmann::ordered_json summary = nlohmann::ordered_json::object();
    summary["seed"] = seed;
    summary["game_seconds"] = Round3(eng::Time::unscaledTime());
    if (app.summary) app.summary(engine, summary);
    summary["frames"] = simMs.size();
    // Quantile reorders simMs, which is fine now that nothing needs the frames in sequence.
    summary["sim_ms_median"] = Round3(Quantile(simMs, 0.5));
    summary["sim_ms_p99"] = Round3(Quantile(simMs, 0.99));
    // One line for standard output, where scripts can pick it up; the files get the indented form.
    const std::string line = summary.dump();
    std::printf("%s: summary %s\n", app.name.c_str(), line.c_str());
    std::fflush(stdout);
    if (!options.summaryPath.empty()) write("the summary", options.summaryPath, summary.dump(2) + "\n");
    // A demonstration leaves a summary beside its screenshot even when --summary named another
    // file as well.
    if (demo && write("the summary", demoFolder + "/summary.json", summary.dump(2) + "\n"))
        std::printf("%s: summary and screenshot in %s\n", app.name.c_str(), demoFolder.c_str());
    // The callback refers to `fed`, which is destroyed before the engine declared above it, so it
    // is taken off first.
    input.onFeed = nullptr;
    // SIGINT gives 130 and SIGTERM 143, but a failed output keeps its status of 1.
    if (status == 0 && stoppedBy != 0) status = 128 + stoppedBy;
    return status;
}

}  // namespace rt
