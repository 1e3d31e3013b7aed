/*
 * Turns hub mode changes into three layout events. OnFirstFrame raises the starting event and
 * subscribes; from then on OnHubModeChanged does the mapping whenever a child hub reports a
 * change.
 */
#include "avatar/input/LayoutSwitchUI.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void LayoutSwitchUI::Describe(eng::TypeInfo<LayoutSwitchUI>& t) {
    t.Field("OnKeyboardMouseInput", &LayoutSwitchUI::OnKeyboardMouseInput);
    t.Field("OnGamepadInput", &LayoutSwitchUI::OnGamepadInput);
    t.Field("OnTouchscreenInput", &LayoutSwitchUI::OnTouchscreenInput);
}

void LayoutSwitchUI::OnFirstFrame() {
    OnTouchscreenInput.Invoke();
    // The hubs are gathered once, so one added later is not heard, and a mode chosen before this
    // point is not replayed.
    for (InputHubController* hub : object().GetComponentsInChildren<InputHubController>(true))
        hub->OnInputModeChanged.Add(this, &LayoutSwitchUI::OnHubModeChanged);
}

void LayoutSwitchUI::OnHubModeChanged(InputHubController::Mode mode) {
    using Mode = InputHubController::Mode;
    switch (mode) {
        case Mode::Keyboard:
        // Both modes share one event, so a switch from keyboard to mouse raises it again.
        case Mode::Mouse:
            OnKeyboardMouseInput.Invoke();
            break;
        case Mode::Gamepad:
            OnGamepadInput.Invoke();
            break;
        case Mode::Touchscreen:
            OnTouchscreenInput.Invoke();
            break;
        case Mode::None:
            break;
    }
}
