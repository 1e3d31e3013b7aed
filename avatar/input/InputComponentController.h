// Base of every input source: a component that turns one device's raw state into one virtual input
// value, its output record `VirtualInput`. Sources do nothing on their own: the input hub calls
// Process() once per physics step, and picks the device in use by IsActive.
//
// The name readers below serve the keyboard, mouse and gamepad sources. A source name is one of
//   "MouseLeft", "MouseRight", "MouseMiddle"   mouse buttons 0, 1, 2 held: 1, else 0
//   "Mouse X", "Mouse Y", "Mouse ScrollWheel"  the input service's named analog axes, and the
//   "Gamepad Left X" ... "Gamepad Right Trigger" gamepad's axes (engine/input/Input.h), negated when
//                                               inverted
//   "None"                                      always 0
//   a key-code name (engine/input/KeyCode.h: keys, "Mouse0".."Mouse2", "JoystickButton0".. and the
//   gamepad buttons)                            1 while held, else 0
// An empty or unknown name reads 0; inversion never changes a key or button. A two-name axis reads
// each side clamped to [0, 1]; one name on both sides reads that analog source alone. While a finger
// is on the screen the mouse movement axes read 0, so touches never drive them.
//
// The output record is shared: a source set up from a configuration template writes into the
// template's record (see ManagerInputController). A source without a record gets a fresh one on
// its next Process(); a copy of a source (a template instance) gets a record of its own.
#pragma once

#include <memory>
#include <string>

#include "avatar/input/AvatarOverallInput.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
template <class E>
class EnumInfo;
}  // namespace eng

class InputComponentController : public eng::Component {
public:
    using VirtualInputComponent = AvatarOverallInput::VirtualInputComponent;

    enum class MouseButtonCode { None = 0, Left = 1, Right = 2, Middle = 3 };

    InputComponentController() = default;
    InputComponentController(const InputComponentController& other);

    int DeviceIndex = 0;
    std::shared_ptr<VirtualInputComponent> VirtualInput = std::make_shared<VirtualInputComponent>();

    // The axis is not 0, the direction is not (0, 0) or the record is pressed.
    bool IsActive() const;

    float GetAnalogButton(const std::string& name, bool invert) const;
    bool GetButton(const std::string& name, bool invert, float threshold) const;
    float GetAxis(const std::string& negative, const std::string& positive, bool invert,
                  float sensitivity) const;

    virtual void Process() {}

    static void Describe(eng::TypeInfo<InputComponentController>& t);

protected:
    // The output record, made when content left it empty.
    VirtualInputComponent& output();
};

void Describe(eng::EnumInfo<InputComponentController::MouseButtonCode>& e);
