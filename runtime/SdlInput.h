// Turns SDL events into the engine's input feed: keyboard, mouse, touches and game controllers.
//
// Positions are converted from SDL's window coordinates (y down) to drawable pixels with y up, so a
// high-density display still reports the pixels the canvas uses. SDL's own touch-to-mouse events are
// turned off: the engine simulates the mouse from touches itself. Game controllers are opened as they
// are plugged in (SDL reports the ones present at start the same way) and closed when unplugged;
// unplugging one lets go of every gamepad button and axis, so nothing stays held. While a controller
// that can rumble is open, the desktop vibrator's rumble goes to the most recent such one (and the
// vibrator reports one); with none it is uninstalled.
//
// ApplyCursor carries the input service's cursor state to the window once per frame: locked is SDL's
// relative mouse mode, confined grabs the mouse inside the window, free releases both; the cursor is
// shown or hidden as the service says. Only changes reach SDL.
#pragma once

#include <SDL.h>

#include <vector>

namespace eng {
class Input;
}

namespace rt {

class SdlInput {
public:
    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Feeds one event to `input`; returns true when the event was an input event.
    bool Handle(const SDL_Event& event, eng::Input& input, SDL_Window* window);
    // Applies the cursor lock state and visibility to the window (a no-op without one).
    void ApplyCursor(const eng::Input& input, SDL_Window* window);
    size_t controllerCount() const { return controllers_.size(); }

private:
    void MapPosition(SDL_Window* window, int x, int y, float& outX, float& outY) const;
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id, eng::Input& input);
    void UpdateRumble();

    std::vector<SDL_GameController*> controllers_;
    bool rumbleInstalled_ = false;
    int appliedLock_ = -1;  // the cursor state last given to SDL (-1: none yet)
    int appliedVisible_ = -1;
};

}  // namespace rt
