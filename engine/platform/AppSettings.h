// What the game asks of the program around it: the window (fullscreen, size), the drawing (render
// scale, shadows), the master volume, and an end to the program. The game writes these values; the
// desktop runtime reads them every frame and applies what changed (a headless or off-screen run
// keeps its own size and ignores the window). `revision` rises with every change, so the runtime
// applies a change once. Plain data: no window, GL or sound state lives here.
#pragma once

#include <cstdint>

namespace eng {

struct AppSettings {
    bool fullscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    float renderScale = 1.0f;  // fraction of the window's pixels the scene is drawn at
    bool shadows = true;
    float masterVolume = 1.0f;  // 0..1, multiplies every sound
    bool quitRequested = false;
    uint64_t revision = 0;

    static AppSettings& Current() {
        static AppSettings settings;
        return settings;
    }
    // Marks a change of the fields above for the runtime.
    static void Changed() { ++Current().revision; }
    // Asks the program to end after this frame, as closing the window would.
    static void RequestQuit() {
        Current().quitRequested = true;
        Changed();
    }
};

}  // namespace eng
