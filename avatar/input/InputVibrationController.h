// A vibration request for the frame, heard only while the player is on the touchscreen.
//
// Vibrate(low, high) (called through callback wiring, e.g. on a hit) asks the vibrator for the
// current frame's length in whole milliseconds (scaled frame time x 1000, truncated) when Hub's mode
// is Touchscreen, at least one strength is above 0 and Power is above 0; otherwise nothing happens.
//
// AndroidVibration is the static bridge to the platform's vibrator: the engine's vibrator bridge
// (engine/platform/Vibrator.h), which the Android runtime points at the activity's vibrator service
// and which on the desktop rumbles a connected gamepad. Its calls reach the bridge only while it
// reports a vibrator (HasVibrator: on the desktop, while a pad that can rumble is open); otherwise
// they do nothing. isAndroid reports whether this is the Android build. Vibrate() without a length
// never uses a call the platform lacks: it vibrates for kDefaultMilliseconds (100 ms) through the
// one-length call.
#pragma once

#include <cstdint>
#include <span>

#include "avatar/input/InputHubController.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class InputVibrationController final : public eng::Component {
public:
    class AndroidVibration {
    public:
        static constexpr int64_t kDefaultMilliseconds = 100;

        static void Vibrate();
        static void Vibrate(int64_t milliseconds);
        static void Vibrate(std::span<const int64_t> pattern, int repeat);
        static void Cancel();
        static bool HasVibrator();
        static bool isAndroid();
    };

    int DeviceIndex = 0;
    float Power = 1.0f;
    eng::Handle<InputHubController> Hub;

    void Vibrate(float lowFrequency, float highFrequency);

    static void Describe(eng::TypeInfo<InputVibrationController>& t);
};
