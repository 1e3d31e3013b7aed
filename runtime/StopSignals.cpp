/*
 * Switches three signals between custom and default handling and records the first stop request in
 * a flag, which also lets the handler recognise a second.
 */
#include "runtime/StopSignals.h"

#include <SDL.h>

#include <csignal>

namespace rt::StopSignals {
namespace {

volatile std::sig_atomic_t received = 0;

void OnStop(int signal) {
    if (received != 0) {
        // Asked twice: the run is not ending fast enough for whoever sends them.
        std::signal(signal, SIG_DFL);
        // The signal stays blocked while its own handler runs, so the default action strikes when
        // OnStop returns.
        std::raise(signal);
        return;
    }
    received = signal;
}

void Set(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Lets many interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    received = 0;
    Set(SIGINT, &OnStop);
    Set(SIGTERM, &OnStop);
    Set(SIGPIPE, SIG_IGN);
}

int Received() {
    return received;
}

void Reset() {
    Set(SIGINT, SIG_DFL);
    Set(SIGTERM, SIG_DFL);
    Set(SIGPIPE, SIG_DFL);
    received = 0;
}

}  // namespace rt::StopSignals
