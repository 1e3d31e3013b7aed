// One call of the input feed (Input.h) as a value: what a recording keeps of each frame's input and
// what a replay feeds back through Input::Feed, with the same effect as the call itself.
#pragma once

#include <cstdint>

#include "engine/core/Vec2.h"

namespace eng {

struct InputEvent {
    enum class Kind : uint8_t {
        KeyDown,          // code: the key code (gamepad buttons arrive as their key codes)
        KeyUp,            // code: the key code
        GamepadAxis,      // code: the axis, value: its position
        MouseMoveTo,      // position: the new mouse position
        MouseMoveBy,      // position: the movement
        MouseButtonDown,  // code: the button
        MouseButtonUp,    // code: the button
        MouseWheel,       // value: the notches
        TouchDown,        // code: the finger, position: where
        TouchMove,        // code: the finger, position: where
        TouchUp,          // code: the finger, position: where
        TouchCancel,      // code: the finger
        ReleaseAll,
    };

    Kind kind = Kind::ReleaseAll;
    int code = 0;
    Vec2 position;
    float value = 0;

    bool operator==(const InputEvent&) const = default;
};

}  // namespace eng
