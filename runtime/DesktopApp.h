// The desktop program's main loop: window or off-screen context, SDL events into the engine's input,
// the automatic player, one engine frame, drawing, presenting, screenshots, progress lines, the run's
// figures, and the automatic demonstration when there is no display. A program describes itself with
// an AppDescription and calls RunDesktopApp.
//
// Figures the loop keeps itself: the frames run, the game seconds (the sum of the frames' unscaled
// times) and the time of each engine frame's simulation (Engine::Frame only, not drawing), reported as
// the median and the 99th percentile. The program adds its own figures through `summary`.
#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "runtime/RunOptions.h"

namespace eng {
class Engine;
}

namespace rt {

enum class StartResult {
    Started,
    BadCommandLine,  // e.g. an unknown scene name: the message and the usage, exit status 2
    Failed,          // exit status 1
};

struct AppDescription {
    std::string name = "stickman-arena";   // program name in messages
    std::string title = "Stickman Arena";  // the window title
    // Registers the scenes and loads the first one (RunOptions::scene, or the program's own when it
    // is empty); sets `error` when it cannot.
    std::function<StartResult(eng::Engine&, const RunOptions&, std::string& error)> start;
    // Drives the input before each frame while --autopilot is given (or during the demonstration).
    std::function<void(eng::Engine&)> autopilot;
    // Called after every engine frame (sampling the run's figures, per-run settings).
    std::function<void(eng::Engine&)> afterFrame;
    // The program's part of a progress line, e.g. "level 3, kills 40, 12 enemies".
    std::function<std::string(eng::Engine&)> progress;
    // Before drawing: a message to show over the picture ("" for none), and whether it is an error.
    std::function<std::string(eng::Engine&, bool& isError)> notice;
    // After every frame: true ends the run as its --duration would (e.g. --until-death).
    std::function<bool(eng::Engine&)> finished;
    // Adds the program's figures to the summary object.
    std::function<void(eng::Engine&, nlohmann::ordered_json&)> summary;
};

// Parses the command line and runs. Exit status: 0 done, 1 the start scene, the display or an
// output file failed, 2 a malformed command line.
int RunDesktopApp(int argc, char** argv, const AppDescription& app);
int RunDesktopApp(const RunOptions& options, const AppDescription& app);

}  // namespace rt
