// Key codes of the keyboard and the gamepad buttons, and their names.
//
// Names are what designers write in content ("A", "Space", "LeftShift", "GamepadA"). The table, with
// what the desktop runtime maps to each code:
//   letters      "A" .. "Z"                          SDL keycodes SDLK_a .. SDLK_z
//   digits       "Alpha0" .. "Alpha9" (also "0".."9") SDLK_0 .. SDLK_9 on the main row
//   keypad       "Keypad0" .. "Keypad9"              SDLK_KP_0 .. SDLK_KP_9
//   whitespace   "Space", "Return" (also "Enter"), "Tab", "Backspace", "Escape", "Delete", "Insert"
//   navigation   "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Home", "End", "PageUp", "PageDown"
//   modifiers    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt"
//   punctuation  "Comma", "Period", "Slash", "Backslash", "Semicolon", "Quote", "Minus", "Equals",
//                "LeftBracket", "RightBracket", "BackQuote"
//   functions    "F1" .. "F12"
//   gamepad      "GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadBack", "GamepadGuide",
//                "GamepadStart", "GamepadLeftStick", "GamepadRightStick", "GamepadLeftShoulder",
//                "GamepadRightShoulder", "GamepadDPadUp", "GamepadDPadDown", "GamepadDPadLeft",
//                "GamepadDPadRight": SDL game-controller buttons in SDL's own order, which the
//                aliases "JoystickButton0" .. "JoystickButton14" also name.
//   mouse        "Mouse0" (left), "Mouse1" (right), "Mouse2" (middle): Input reads them as the mouse
//                buttons of the same numbers, touch-simulated button 0 included.
// Name lookup ignores letter case. A name outside the table parses as KeyCode::None, and reading
// None always gives "not held". This file knows no SDL: the runtime owns the SDL side of the map.
#pragma once

#include <cstdint>
#include <string_view>

namespace eng {

enum class KeyCode : uint16_t {
    None = 0,
    // clang-format off
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    Space, Return, Tab, Backspace, Escape, Delete, Insert,
    UpArrow, DownArrow, LeftArrow, RightArrow, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Comma, Period, Slash, Backslash, Semicolon, Quote, Minus, Equals, LeftBracket, RightBracket, BackQuote,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadBack, GamepadGuide, GamepadStart,
    GamepadLeftStick, GamepadRightStick, GamepadLeftShoulder, GamepadRightShoulder,
    GamepadDPadUp, GamepadDPadDown, GamepadDPadLeft, GamepadDPadRight,
    Mouse0, Mouse1, Mouse2,
    // clang-format on
    Count
};

// Gamepad buttons in SDL's game-controller order; GamepadButtonKey maps them to key codes.
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

// Gamepad axes in [-1, 1] (triggers in [0, 1]); stick y is positive up.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key code of a name in the table above (letter case ignored), or KeyCode::None.
KeyCode ParseKeyCode(std::string_view name);
// The canonical name of a code ("" for None and out-of-range values).
std::string_view KeyCodeName(KeyCode code);

// The mouse button (0-2) a key code stands for, or -1 for every other code.
constexpr int MouseButtonOfKey(KeyCode code) {
    const int i = static_cast<int>(code) - static_cast<int>(KeyCode::Mouse0);
    return i >= 0 && i < 3 ? i : -1;
}

constexpr KeyCode GamepadButtonKey(GamepadButton b) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::GamepadA) + static_cast<int>(b));
}

}  // namespace eng
