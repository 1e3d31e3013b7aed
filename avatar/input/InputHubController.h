// One avatar input's device switch: up to four sources (keyboard, mouse, gamepad, touchscreen), of
// which the one the player used last provides the hub's output.
//
// Process() (called by the post-processor every physics step) runs every present source in the
// order touchscreen, gamepad, mouse, keyboard; then the first active one in that same priority
// order becomes the mode. When no source is active the mode stays as it was: a hub starts in None
// and, once a device has been used, never returns to None. OnInputModeChanged fires after each
// change. `Input` is the very output record of the current mode's source (not a copy); while the
// mode is None it is the hub's own idle record.
#pragma once

#include <memory>

#include "avatar/input/AvatarEvent.h"
#include "avatar/input/InputComponentController.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class InputHubController final : public eng::Component {
public:
    using VirtualInputComponent = AvatarOverallInput::VirtualInputComponent;

    enum class Mode { None = 0, Keyboard = 1, Mouse = 2, Gamepad = 3, Touchscreen = 4 };

    InputHubController() = default;
    InputHubController(const InputHubController& other);

    Mode InputMode = Mode::None;
    AvatarEvent<Mode> OnInputModeChanged;
    std::shared_ptr<VirtualInputComponent> Input = std::make_shared<VirtualInputComponent>();
    eng::Handle<InputComponentController> Keyboard;
    eng::Handle<InputComponentController> Mouse;
    eng::Handle<InputComponentController> Gamepad;
    eng::Handle<InputComponentController> Touchscreen;

    Mode inputMode() const { return InputMode; }

    void Process();

    static void Describe(eng::TypeInfo<InputHubController>& t);

private:
    InputComponentController* SourceOf(Mode mode) const;
};

void Describe(eng::EnumInfo<InputHubController::Mode>& e);
