// Carries the game's AppSettings over to the program: the window's fullscreen state and size (when
// they differ from the last ones seen), the renderer's shadows and the sound device's master volume,
// each time the settings' revision moves, and reports a requested end. At the start (Apply with atStart) the
// stored window size waits when the command line gave one (--size); a replay, a headless or an off-screen run
// never touches a window. Render scale is stored for the game but drawing stays at the window's full
// resolution.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace rt {

class SceneRenderer;
class SdlAudioBackend;

class AppSettingsApplier {
public:
    // Any of the three may be null: that part is skipped.
    AppSettingsApplier(SDL_Window* window, SceneRenderer* renderer, SdlAudioBackend* sound,
                       bool keepWindowSize)
        : window_(window), renderer_(renderer), sound_(sound), keepWindowSize_(keepWindowSize) {}

    // Applies the settings when they changed since the last call (the first call always applies).
    void Apply();
    // The game asked the program to end.
    static bool QuitRequested();

private:
    SDL_Window* window_;
    SceneRenderer* renderer_;
    SdlAudioBackend* sound_;
    bool keepWindowSize_;  // for the first application only
    bool applied_ = false;
    uint64_t revision_ = 0;
    bool fullscreen_ = false;  // the window settings last seen
    int width_ = 0;
    int height_ = 0;
};

}  // namespace rt
