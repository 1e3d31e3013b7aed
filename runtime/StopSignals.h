// SIGINT and SIGTERM as a request to end the run. The first one only sets a flag that the main loop
// reads after each frame, so the run ends the usual way: the scene goes (the player's record is
// saved) and the output files are written. A second one while the program is still ending stops it
// at once with the signal's default action. SIGPIPE is ignored, so a reader that goes away makes a
// write fail instead of killing the program.
//
// The runtime owns these signals in every mode: SDL is told not to install its own handlers, which
// would turn them into window events that runs without a window never read.
#pragma once

namespace rt::StopSignals {

// Installs the handlers (again after a Reset: the flag starts clear).
void Install();
// The first signal received since Install: SIGINT or SIGTERM, 0 when none came.
int Received();
// Puts the default actions back and clears the flag.
void Reset();

// Installs the handlers for as long as it lives.
class Scope {
public:
    Scope() { Install(); }
    ~Scope() { Reset(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace rt::StopSignals
