// The command line of the desktop programs: how to show the game (window, off-screen, headless),
// screenshots, how long to run, where the player's data lives. Parsing never exits: it returns the
// message a program prints before it stops with status 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

enum class DisplayMode {
    Window,     // a window on the desktop (falls back to the demonstration when there is no display)
    Offscreen,  // drawn without a window, for screenshots
    Headless,   // simulation only, nothing drawn, as fast as it can run
};

struct RunOptions {
    DisplayMode mode = DisplayMode::Window;
    std::string screenshotPath;  // --screenshot FILE.png: the last frame (or the one at --screenshot-at)
    std::optional<float> screenshotAt;  // --screenshot-at T: game time of the screenshot, seconds
    std::optional<float> seconds;       // --seconds N: stop after N seconds of game time
    int width = 1280;                   // --size WxH
    int height = 720;
    std::optional<uint64_t> seed;  // --seed N: fixed random seed
    std::string dataDir;           // --data-dir DIR: the player's saved data
    std::string dumpScenePath;     // --dump-scene FILE.json: the running scene, on exit
    bool bot = false;              // --bot: an automatic player drives the input
    bool vsync = true;             // --no-vsync
    bool showStats = false;        // --stats: the frame-time readout from the start (F3 toggles it)
    bool fixedStep = false;        // --fixed-step: every frame advances 1/60 s whatever the clock says
};

struct ParseResult {
    RunOptions options;
    bool help = false;
    std::string error;  // empty on success
};

ParseResult ParseRunOptions(const std::vector<std::string>& args);
std::string RunOptionsUsage(const std::string& program);

}  // namespace rt
