// The root of an on-screen control layout: tells the layout which device family is in use.
//
// At its first frame it raises OnTouchscreenInput once (a layout starts in its touchscreen form),
// then listens to every input hub among its children (inactive ones included): a change to Keyboard
// or Mouse raises OnKeyboardMouseInput, to Gamepad OnGamepadInput, to Touchscreen
// OnTouchscreenInput. Content files wire the events to show or hide controls; the prompt label
// (MechanicalPromptsUI) listens from code.
#pragma once

#include "avatar/input/AvatarEvent.h"
#include "avatar/input/InputHubController.h"
#include "engine/scene/Component.h"

class LayoutSwitchUI final : public eng::Component {
public:
    AvatarEvent<> OnKeyboardMouseInput;
    AvatarEvent<> OnGamepadInput;
    AvatarEvent<> OnTouchscreenInput;

    static void Describe(eng::TypeInfo<LayoutSwitchUI>& t);

protected:
    void OnFirstFrame() override;

private:
    void OnHubModeChanged(InputHubController::Mode mode);
};
