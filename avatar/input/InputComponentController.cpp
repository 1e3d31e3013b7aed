/*
 * Turns the names of mouse buttons, axes and keys into numbers for input sources and holds the
 * record that carries their output. GetAnalogButton resolves a single name; GetButton compares
 * that result with a threshold, and GetAxis makes a signed value from one or two names. Empty and
 * unknown names read as zero or not pressed.
 */
#include "avatar/input/InputComponentController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

void Describe(eng::EnumInfo<InputComponentController::MouseButtonCode>& e) {
    using M = InputComponentController::MouseButtonCode;
    e.Name("InputComponentController.MouseButtonCode");
    e.Value("None", M::None);
    e.Value("Left", M::Left);
    e.Value("Right", M::Right);
    e.Value("Middle", M::Middle);
}

void InputComponentController::Describe(eng::TypeInfo<InputComponentController>& t) {
    t.Field("DeviceIndex", &InputComponentController::DeviceIndex);
    t.Field("VirtualInput", &InputComponentController::VirtualInput);
    t.Property("IsActive", &InputComponentController::IsActive);
    t.Method("Process", &InputComponentController::Process);
}

InputComponentController::InputComponentController(const InputComponentController& other)
    : eng::Component(other), DeviceIndex(other.DeviceIndex) {
    // The copy gets a record of its own; a shared one would let two sources overwrite each other's
    // output.
    VirtualInput =
        other.VirtualInput ? std::make_shared<VirtualInputComponent>(*other.VirtualInput) : nullptr;
}

InputComponentController::VirtualInputComponent& InputComponentController::output() {
    if (!VirtualInput) VirtualInput = std::make_shared<VirtualInputComponent>();
    return *VirtualInput;
}

bool InputComponentController::IsActive() const {
    if (!VirtualInput) return false;
    // The limit is on the squared length, so a direction counts from a length of about 0.00001.
    return VirtualInput->Axis != 0.0f || VirtualInput->Direction.sqrMagnitude() >= 1e-10f ||
           VirtualInput->isPressed();
}

namespace {

bool IsAnalogAxisName(const std::string& name) {
    return name == "Mouse X" || name == "Mouse Y" || name == "Mouse ScrollWheel" ||
           eng::Input::IsGamepadAxisName(name);
}

}  // namespace

// Buttons and keys give 0 or 1 whatever invert says; only analog axes change sign.
float InputComponentController::GetAnalogButton(const std::string& name, bool invert) const {
    if (name.empty()) return 0.0f;
    const eng::Input& in = eng::Input::Current();
    if (name == "MouseLeft") return in.GetMouseButton(0) ? 1.0f : 0.0f;
    if (name == "MouseRight") return in.GetMouseButton(1) ? 1.0f : 0.0f;
    if (name == "MouseMiddle") return in.GetMouseButton(2) ? 1.0f : 0.0f;
    if (name == "None") return 0.0f;
    if (IsAnalogAxisName(name)) {
        const float v = in.GetAxis(name);
        return invert ? -v : v;
    }
    const eng::KeyCode key = eng::ParseKeyCode(name);
    if (key != eng::KeyCode::None) return in.GetKey(key) ? 1.0f : 0.0f;
    return 0.0f;
}

bool InputComponentController::GetButton(const std::string& name, bool invert, float threshold) const {
    if (name.empty()) return false;
    // Strictly greater: 0.5 against a threshold of 0.5 is not pressed. An axis at -0.8 passes when
    // inverted, as it then reads 0.8.
    return GetAnalogButton(name, invert) > threshold;
}

float InputComponentController::GetAxis(const std::string& negative, const std::string& positive, bool invert,
                                        float sensitivity) const {
    if (negative.empty() || positive.empty()) return 0.0f;
    // While a touch is down, mouse movement reads as zero; the scroll wheel, keys and gamepad axes
    // still count.
    if (eng::Input::Current().touchCount() > 0) {
        auto mouseMove = [](const std::string& n) { return n == "Mouse X" || n == "Mouse Y"; };
        if (mouseMove(negative) || mouseMove(positive)) return 0.0f;
    }
    // The same name twice means one axis that carries both signs, so it is not clamped: -0.5 with
    // sensitivity 2 gives -1.
    if (negative == positive) return GetAnalogButton(positive, invert) * sensitivity;
    // Each side gives only 0 to 1, so the negative half of an analog axis counts as nothing.
    // Invert is held back here and applied once to the difference.
    const float p = std::clamp(GetAnalogButton(positive, false), 0.0f, 1.0f);
    const float n = std::clamp(GetAnalogButton(negative, false), 0.0f, 1.0f);
    // With sensitivity 2, the positive key alone gives 2, or -2 inverted, and both keys together
    // cancel to 0.
    return (invert ? -1.0f : 1.0f) * (p - n) * sensitivity;
}
