/*
 * Filters vibration requests and passes the accepted ones to the engine's vibrator. The
 * component's Vibrate checks mode, strengths and power, then calls AndroidVibration, whose vibrate
 * and cancel calls ask HasVibrator each time before they use the bridge.
 */
#include "avatar/input/InputVibrationController.h"

#include "engine/platform/Vibrator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void InputVibrationController::Describe(eng::TypeInfo<InputVibrationController>& t) {
    t.Field("DeviceIndex", &InputVibrationController::DeviceIndex);
    t.Field("Power", &InputVibrationController::Power);
    t.Field("Hub", &InputVibrationController::Hub);
    t.Method("Vibrate", &InputVibrationController::Vibrate);
}

void InputVibrationController::Vibrate(float lowFrequency, float highFrequency) {
    InputHubController* hub = Hub.get();
    if (!hub || hub->inputMode() != InputHubController::Mode::Touchscreen) return;
    // The strengths and Power only decide yes or no; they do not scale the vibration. Written as
    // negated comparisons, the tests also turn away NaN.
    if (!(lowFrequency > 0.0f || highFrequency > 0.0f) || !(Power > 0.0f)) return;
    // A frame time of 0.0167 s gives 16 ms, and one below 0.001 s gives 0.
    AndroidVibration::Vibrate(static_cast<int64_t>(eng::Time::deltaTime() * 1000.0f));
}

void InputVibrationController::AndroidVibration::Vibrate() {
    Vibrate(kDefaultMilliseconds);
}

void InputVibrationController::AndroidVibration::Vibrate(int64_t milliseconds) {
    if (HasVibrator()) eng::Vibrator::Vibrate(milliseconds);
}

void InputVibrationController::AndroidVibration::Vibrate(std::span<const int64_t> pattern, int repeat) {
    if (HasVibrator()) eng::Vibrator::Vibrate(pattern, repeat);
}

void InputVibrationController::AndroidVibration::Cancel() {
    if (HasVibrator()) eng::Vibrator::Cancel();
}

bool InputVibrationController::AndroidVibration::HasVibrator() {
    return eng::Vibrator::HasVibrator();
}

bool InputVibrationController::AndroidVibration::isAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}
