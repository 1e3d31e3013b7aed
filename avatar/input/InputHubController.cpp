/*
 * Runs the device sources and picks whose output the hub hands on. Process() refreshes the
 * sources, chooses a mode from their activity, announces a change and then points Input at the
 * chosen source's record. Since that pointer can move on any call, readers fetch Input after
 * Process() and do not keep an old one.
 */
#include "avatar/input/InputHubController.h"

#include "engine/reflect/TypeRegistry.h"

void Describe(eng::EnumInfo<InputHubController::Mode>& e) {
    using M = InputHubController::Mode;
    e.Name("InputHubController.Mode");
    e.Value("None", M::None);
    e.Value("Keyboard", M::Keyboard);
    e.Value("Mouse", M::Mouse);
    e.Value("Gamepad", M::Gamepad);
    e.Value("Touchscreen", M::Touchscreen);
}

void InputHubController::Describe(eng::TypeInfo<InputHubController>& t) {
    using T = InputHubController;
    t.Field("InputMode", &T::InputMode);
    t.Field("OnInputModeChanged", &T::OnInputModeChanged);
    t.Field("Input", &T::Input);
    t.Field("Keyboard", &T::Keyboard);
    t.Field("Mouse", &T::Mouse);
    t.Field("Gamepad", &T::Gamepad);
    t.Field("Touchscreen", &T::Touchscreen);
    t.Property("inputMode", &T::inputMode);
    t.Method("Process", &T::Process);
}

InputHubController::InputHubController(const InputHubController& other)
    : eng::Component(other),
      InputMode(other.InputMode),
      OnInputModeChanged(other.OnInputModeChanged),
      Keyboard(other.Keyboard),
      Mouse(other.Mouse),
      Gamepad(other.Gamepad),
      Touchscreen(other.Touchscreen) {
    // Copying the pointer alone would leave both hubs on one record. The copy gets its own with
    // the same values, or none if the original had none.
    Input = other.Input ? std::make_shared<VirtualInputComponent>(*other.Input) : nullptr;
}

InputComponentController* InputHubController::SourceOf(Mode mode) const {
    switch (mode) {
        case Mode::Keyboard:
            return Keyboard.get();
        case Mode::Mouse:
            return Mouse.get();
        case Mode::Gamepad:
            return Gamepad.get();
        case Mode::Touchscreen:
            return Touchscreen.get();
        case Mode::None:
            break;
    }
    return nullptr;
}

void InputHubController::Process() {
    static constexpr Mode kPriority[] = {Mode::Touchscreen, Mode::Gamepad, Mode::Mouse, Mode::Keyboard};
    // All sources run before any is judged, so IsActive sees this step's values.
    for (Mode m : kPriority)
        if (InputComponentController* s = SourceOf(m)) s->Process();

    Mode chosen = InputMode;
    for (Mode m : kPriority) {
        InputComponentController* s = SourceOf(m);
        if (s && s->IsActive()) {
            chosen = m;
            break;
        }
    }
    if (chosen != InputMode) {
        // Stored before the event is raised, so a listener that reads inputMode() gets the new
        // mode.
        InputMode = chosen;
        OnInputModeChanged.Invoke(InputMode);
    }
    // Done on every call, not just on a change, because a source's record can be replaced, as
    // configuration does. Without a source or a record, Input keeps what it had.
    if (InputComponentController* s = SourceOf(InputMode); s && s->VirtualInput) Input = s->VirtualInput;
}
