/*
 * Translates SDL events into calls on the engine's input state, and carries cursor settings and
 * vibration back to SDL. Handle is the entry for events: keys, buttons and axes are mapped to the
 * engine's codes, and pointer positions to drawable pixels counted from the bottom left. Pads are
 * opened and closed as SDL announces them, and the list of open pads decides whether the desktop
 * vibrator has a rumble callback. ApplyCursor works separately from the events and calls SDL only
 * when the wanted cursor state differs from the one last applied.
 */
#include "runtime/SdlInput.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Vibrator.h"

namespace rt {
namespace {

using eng::KeyCode;

// Letters, digits, function keys and keypad digits are mapped by their offset from the first key
// of the run, so the engine's codes must be consecutive in the same order: SDLK_c is 2 past SDLK_a
// and becomes A + 2. Keys without a counterpart give None.
KeyCode MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // The run covers 1 to 9 only: SDL places keypad 0 after 9, so it is handled in the switch.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        default:
            return KeyCode::None;
    }
}

// Sticks range from -32768 to 32767, so the lowest value divides to slightly under -1 and is
// clamped.
float AxisValue(Sint16 v) {
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

SdlInput::SdlInput() {
    // SDL can make mouse events out of touches and touches out of mouse events. Both are turned
    // off so that one action does not reach the engine twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlInput::~SdlInput() {
    // The callback captures this object and reads its pad list, so it is removed before the pads
    // are closed and the object goes away.
    if (rumbleInstalled_) eng::Vibrator::Desktop().SetRumble(nullptr);
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
}

// Installs the rumble callback when the first pad that can rumble appears and removes it when the
// last one goes. Has to run after each change to the pad list.
void SdlInput::UpdateRumble() {
    const bool any = std::any_of(controllers_.begin(), controllers_.end(), [](SDL_GameController* c) {
        return SDL_GameControllerHasRumble(c) == SDL_TRUE;
    });
    // Nothing to do while the answer stays the same; the installed callback looks at the current
    // pad list each time it is called.
    if (any == rumbleInstalled_) return;
    rumbleInstalled_ = any;
    if (!any) {
        eng::Vibrator::Desktop().SetRumble(nullptr);
        return;
    }
    eng::Vibrator::Desktop().SetRumble([this](uint32_t ms) {
        // Searched from the back, so the pad opened last that can rumble is the one that does, and
        // only that one.
        for (auto it = controllers_.rbegin(); it != controllers_.rend(); ++it) {
            if (SDL_GameControllerHasRumble(*it) != SDL_TRUE) continue;
            // Both motors run at 0xC000 of 0xFFFF, about three quarters of full strength. A
            // duration of 0 sends strength 0, which stops a running rumble.
            const Uint16 strength = ms == 0 ? 0 : 0xC000;
            SDL_GameControllerRumble(*it, strength, strength, ms == UINT32_MAX ? 0xFFFFFFFFu : ms);
            return;
        }
    });
}

// Brings SDL's cursor in line with what the engine input asks for. The last applied values are
// remembered, so calling it every frame costs no SDL calls while nothing changes.
void SdlInput::ApplyCursor(const eng::Input& input, SDL_Window* window) {
    if (window == nullptr) return;
    const int lock = static_cast<int>(input.cursorLockState());
    if (lock != appliedLock_) {
        appliedLock_ = lock;
        // Locked uses relative mode, which hides the cursor and reports movement only; Confined
        // keeps a normal cursor inside the window. Both calls are made on each change, so leaving
        // one mode for the other switches the first off.
        SDL_SetRelativeMouseMode(lock == static_cast<int>(eng::CursorLockMode::Locked) ? SDL_TRUE
                                                                                       : SDL_FALSE);
        SDL_SetWindowGrab(window,
                          lock == static_cast<int>(eng::CursorLockMode::Confined) ? SDL_TRUE : SDL_FALSE);
    }
    const int visible = input.cursorVisible() ? 1 : 0;
    if (visible != appliedVisible_) {
        appliedVisible_ = visible;
        SDL_ShowCursor(visible != 0 ? SDL_ENABLE : SDL_DISABLE);
    }
}

// Converts window coordinates, counted from the top left, to drawable pixels counted from the
// bottom left. The two sizes differ on high-density displays: with an 800x600 window and a
// 1600x1200 drawable, the corner (0, 0) becomes (1, 1199). The added half aims at the middle of
// the window pixel.
void SdlInput::MapPosition(SDL_Window* window, int x, int y, float& outX, float& outY) const {
    // Without a window (tests, off-screen) window and drawable are both the engine's screen.
    int ww = eng::Screen::width(), wh = eng::Screen::height(), dw = ww, dh = wh;
    if (window != nullptr) {
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
    }
    // A window of zero size falls back to a scale of 1 instead of dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    outX = (static_cast<float>(x) + 0.5f) * sx;
    outY = static_cast<float>(dh) - (static_cast<float>(y) + 0.5f) * sy;
}

// Takes a device index, which SDL uses only for devices not yet opened; open pads are recognised
// by their instance id. Joysticks that SDL has no controller mapping for are ignored.
void SdlInput::OpenController(int deviceIndex) {
    if (SDL_IsGameController(deviceIndex) == SDL_FALSE) return;
    // A pad reported twice (present at start and announced again) is opened once.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* c : controllers_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) controllers_.push_back(c);
    // Runs even if opening failed; with an unchanged list it does nothing.
    UpdateRumble();
}

// Takes an instance id, not a device index. The release of buttons and axes below runs even when
// no open pad has that id, and it also lets go of what another connected pad is holding until that
// pad sends new events.
void SdlInput::CloseController(SDL_JoystickID id, eng::Input& input) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            // The rumble callback never sees a closed pad: it is updated before the close.
            SDL_GameController* c = *it;
            controllers_.erase(it);
            UpdateRumble();
            SDL_GameControllerClose(c);
            // Erasing has invalidated the iterator, so the loop must not go on.
            break;
        }
    }
    // The engine keeps one gamepad state: whatever the unplugged pad held is let go.
    for (int b = 0; b < static_cast<int>(eng::GamepadButton::Count); ++b)
        input.GamepadButtonUp(static_cast<eng::GamepadButton>(b));
    for (int a = 0; a < static_cast<int>(eng::GamepadAxis::Count); ++a)
        input.SetGamepadAxis(static_cast<eng::GamepadAxis>(a), 0.0f);
}

// Feeds one event to the engine input. True means the event belongs to input, even if it was
// dropped, as with key repeats or unknown buttons; false leaves it for the caller to look at.
bool SdlInput::Handle(const SDL_Event& e, eng::Input& input, SDL_Window* window) {
    float x = 0, y = 0;
    switch (e.type) {
        case SDL_KEYDOWN:
            // Repeats from a held key are dropped, so one press gives one KeyDown.
            if (e.key.repeat == 0) input.KeyDown(MapKey(e.key.keysym.sym));
            return true;
        case SDL_KEYUP:
            input.KeyUp(MapKey(e.key.keysym.sym));
            return true;
        case SDL_MOUSEMOTION:
            // Movement that SDL derived from a touch is skipped, as the finger events below
            // already report it.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // In relative mode the cursor has no meaningful position, so the movement itself is
            // passed on. Its y is negated because SDL counts down and the engine up.
            if (SDL_GetRelativeMouseMode() == SDL_TRUE) {
                input.MouseMoveBy({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
            } else {
                MapPosition(window, e.motion.x, e.motion.y, x, y);
                input.MouseMoveTo({x, y});
            }
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            // The position is set before the button, so the press or release is registered where
            // it happened and not at the last reported movement.
            MapPosition(window, e.button.x, e.button.y, x, y);
            input.MouseMoveTo({x, y});
            // SDL numbers left 1, middle 2, right 3; the engine numbers left 0, right 1, middle 2.
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            // Other buttons, such as the side buttons, have no engine number and are dropped after
            // the position has been updated.
            if (button >= 0) {
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.MouseButtonDown(button);
                else
                    input.MouseButtonUp(button);
            }
            return true;
        }
        case SDL_MOUSEWHEEL:
            // With flipped scrolling SDL reports the opposite sign; multiplying by -1 restores the
            // usual direction.
            input.MouseWheel(static_cast<float>(e.wheel.y) *
                             (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window from the top left. On a 1920x1080
            // drawable, (0.25, 0.25) becomes (480, 810).
            int dw = eng::Screen::width(), dh = eng::Screen::height();
            if (window != nullptr) SDL_GL_GetDrawableSize(window, &dw, &dh);
            const eng::Vec2 p{e.tfinger.x * static_cast<float>(dw),
                              (1.0f - e.tfinger.y) * static_cast<float>(dh)};
            // Finger ids are 64-bit in SDL; the engine's are ints, unique among the fingers down.
            const int id = static_cast<int>(e.tfinger.fingerId & 0x7FFFFFFF);
            if (e.type == SDL_FINGERDOWN)
                input.TouchDown(id, p);
            else if (e.type == SDL_FINGERMOTION)
                input.TouchMove(id, p);
            else
                input.TouchUp(id, p);
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device the event carries a device index; for a removed one it carries
            // the instance id. The two handlers take different arguments for that reason.
            OpenController(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(e.cdevice.which, input);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The SDL button number is cast directly, so the engine's buttons must be in SDL's
            // order. Numbers past the engine's last button are ignored.
            if (e.cbutton.button < static_cast<int>(eng::GamepadButton::Count)) {
                const auto b = static_cast<eng::GamepadButton>(e.cbutton.button);
                if (e.type == SDL_CONTROLLERBUTTONDOWN)
                    input.GamepadButtonDown(b);
                else
                    input.GamepadButtonUp(b);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            eng::GamepadAxis axis;
            // Triggers rest at 0 and reach 32767, so the same conversion gives them 0 to 1.
            float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    axis = eng::GamepadAxis::LeftX;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    axis = eng::GamepadAxis::LeftY;
                    // SDL reports a stick pushed up as negative; the sign is turned so that up is
                    // positive, as with the pointer.
                    v = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    axis = eng::GamepadAxis::RightX;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    axis = eng::GamepadAxis::RightY;
                    v = -v;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                    axis = eng::GamepadAxis::LeftTrigger;
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    axis = eng::GamepadAxis::RightTrigger;
                    break;
                default:
                    return true;
            }
            input.SetGamepadAxis(axis, v);
            return true;
        }
        case SDL_WINDOWEVENT:
            // Key and button releases that happen while another window has the focus never arrive
            // here, so everything held is let go now. The event still returns false, leaving the
            // caller free to react to it.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.ReleaseAll();
            return false;
        default:
            return false;
    }
}

}  // namespace rt
