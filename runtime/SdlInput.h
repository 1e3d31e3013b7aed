// Turns SDL events into the engine's input feed: keyboard, mouse, touches and game controllers.
//
// Positions are converted from SDL's window coordinates (y down) to drawable pixels with y up, so a
// high-density display still reports the pixels the canvas uses. SDL's own touch-to-mouse events are
// turned off: the engine simulates the mouse from touches itself. Game controllers are opened as they
// are plugged in; the vibrator's rumble goes to the most recent one.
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

private:
    void MapPosition(SDL_Window* window, int x, int y, float& outX, float& outY) const;
    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);

    std::vector<SDL_GameController*> controllers_;
};

}  // namespace rt
