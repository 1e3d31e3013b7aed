// The desktop program's main loop: window or off-screen context, SDL events into the engine's input,
// one engine frame, drawing, presenting, screenshots, and the automatic demonstration when there is
// no display. A program describes itself with an AppDescription and calls RunDesktopApp.
#pragma once

#include <functional>
#include <string>

#include "runtime/RunOptions.h"

namespace eng {
class Engine;
}

namespace rt {

struct AppDescription {
    std::string name = "arena";  // program name in messages and the window title
    std::string title = "Arena";
    // Registers the scenes and loads the first one; false with `error` set when it cannot.
    std::function<bool(eng::Engine&, const RunOptions&, std::string& error)> start;
    // Drives the input each frame while --bot is given (or during the demonstration).
    std::function<void(eng::Engine&)> bot;
    // A few lines on the state of the run, printed at the end of headless runs and demonstrations.
    std::function<std::string(eng::Engine&)> summary;
};

// Parses the command line and runs. Exit status: 0 done, 1 the start scene or the display failed,
// 2 a malformed command line.
int RunDesktopApp(int argc, char** argv, const AppDescription& app);
int RunDesktopApp(const RunOptions& options, const AppDescription& app);

}  // namespace rt
