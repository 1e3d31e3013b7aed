// The command line of the desktop programs: how to show the game (window, off-screen, headless),
// which scene to start in, fixed frame times, how long to run, the automatic player, screenshots, the
// end-of-run figures, where the player's data lives, recording or replaying a run's input, the content
// folder, a forced loadout and the balance batch (many headless runs, see BatchRunner.h).
// Parsing never exits: it returns the message (one line naming the flag and the value) that a program
// prints before it stops with status 2.
//
// Every numeric value goes through one parser: plain decimal text and nothing else (no spaces, no
// '+', no hexadecimal, no "inf" or "nan"), inside the flag's range (RunOptionsUsage states them).
// Whole numbers (--seed, --size, --max-enemies) take digits only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

enum class DisplayMode {
    Window,     // a window on the desktop (falls back to the demonstration when there is no display)
    Offscreen,  // drawn without a window, for screenshots
    Headless,   // simulation only, nothing drawn, as fast as it can run
};

struct RunOptions {
    DisplayMode mode = DisplayMode::Window;
    std::string scene;               // --scene NAME: the scene to start in; empty: the program's own
    std::optional<uint64_t> seed;    // --seed N: fixed random seed
    std::optional<float> frameTime;  // --frame-time S: every frame advances S seconds of game time
    std::optional<float> duration;   // --duration S: stop after S seconds of game time
    bool autopilot = false;          // --autopilot: an automatic player drives the input
    std::string screenshotPath;      // --screenshot FILE.png: the last frame (or the one at --screenshot-at)
    std::optional<float> screenshotAt;  // --screenshot-at T: game time of the screenshot, seconds
    std::string summaryPath;            // --summary FILE.json: the run's figures, written at exit
    std::string dataDir;                // --data-dir DIR: the player's saved data
    std::optional<float> playerHealth;  // --player-health HP: testing aid, the player's health per run
    std::vector<std::string> give;      // --give ITEM[,ITEM...]: testing aid, items given at each run start
    std::optional<int> maxEnemies;      // --max-enemies N: the run's live-enemy budget instead of the scene's
    bool quiet = false;                 // --quiet: no progress lines
    int width = 1280;                   // --size WxH
    int height = 720;
    bool sizeGiven = false;             // --size was on the command line (stored window settings then wait)
    std::string dumpScenePath;          // --dump-scene FILE.json: the running scene, on exit
    bool vsync = true;                  // --no-vsync
    bool showStats = false;             // --stats: the frame-time readout from the start (F3 toggles it)
    std::string recordPath;             // --record FILE: the seed, the options and every frame's input
    std::string replayPath;             // --replay FILE: plays a recorded run back instead of live input
    std::string contentDir;             // --content DIR: the content folder (default: installed, then source)
    std::vector<std::string> loadouts;  // --loadout NAME[,NAME...]: forced starting items and offers
    bool untilDeath = false;            // --until-death: the run ends when the player dies
    bool watch = false;                 // --watch: reload the content when a file of it changes (as F5)
    // The balance batch: --batch N runs per loadout over --seeds A..B, --jobs K side by side.
    std::optional<int> batch;
    std::optional<std::pair<uint64_t, uint64_t>> seeds;
    std::optional<int> jobs;
    std::string csvPath;        // --csv FILE.csv: one row per batch run (default batch.csv)
    std::string plotPath;       // --plot FILE.png: the batch's box plots
    std::string exportExpPath;  // --export-exp FILE.csv: writes the experience table and exits
};

// The numeric flags' ranges.
inline constexpr double kMinFrameTime = 0.001;
inline constexpr double kMaxFrameTime = 0.25;
inline constexpr double kMaxRunSeconds = 86400;  // --duration and --screenshot-at: one day of game time
inline constexpr double kMaxPlayerHealth = 1e9;
inline constexpr int kMaxLiveEnemyBudget = 20000;  // --max-enemies: 1 to this
inline constexpr int kMinSize = 16;
inline constexpr int kMaxSize = 16384;
inline constexpr int kMaxBatchRuns = 100000;  // --batch: runs per loadout
inline constexpr int kMaxJobs = 1024;

// Frame time of runs without a window when --frame-time is not given.
inline constexpr float kDefaultFixedFrameTime = 1.0f / 60.0f;

struct ParseResult {
    RunOptions options;
    bool help = false;
    std::string error;  // empty on success
};

ParseResult ParseRunOptions(const std::vector<std::string>& args);
std::string RunOptionsUsage(const std::string& program);

}  // namespace rt
