#include "runtime/AppSettingsApplier.h"

#include <SDL.h>

#include "engine/platform/AppSettings.h"
#include "runtime/SceneRenderer.h"
#include "runtime/SdlAudioBackend.h"

namespace rt {

void AppSettingsApplier::Apply() {
    const eng::AppSettings& s = eng::AppSettings::Current();
    if (applied_ && s.revision == revision_) return;
    const bool first = !applied_;
    applied_ = true;
    revision_ = s.revision;
    if (renderer_ != nullptr) renderer_->shadows = s.shadows;
    if (sound_ != nullptr) sound_->SetMasterVolume(s.masterVolume);
    // The window follows the settings only when they name another window than last time, so a
    // volume change never undoes a size the player (or --size) gave the window.
    const bool windowChanged =
        first || s.fullscreen != fullscreen_ || s.windowWidth != width_ || s.windowHeight != height_;
    fullscreen_ = s.fullscreen;
    width_ = s.windowWidth;
    height_ = s.windowHeight;
    if (window_ == nullptr || !windowChanged || (first && keepWindowSize_)) return;
    const bool isFullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (isFullscreen != s.fullscreen)
        SDL_SetWindowFullscreen(window_, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!s.fullscreen) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w != s.windowWidth || h != s.windowHeight)
            SDL_SetWindowSize(window_, s.windowWidth, s.windowHeight);
    }
}

bool AppSettingsApplier::QuitRequested() {
    return eng::AppSettings::Current().quitRequested;
}

}  // namespace rt
