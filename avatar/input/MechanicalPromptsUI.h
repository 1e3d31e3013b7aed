// A text label listing, per avatar input of its layout, the keys and buttons bound to it for the
// device family in use.
//
// At creation it finds its label, the LayoutSwitchUI above it and every post-processor among that
// layout's children (inactive ones included), and listens to the layout: gamepad use shows the
// "Gamepad" bindings, keyboard-and-mouse use the "Keyboard" and "Mouse" ones. Otherwise the text
// stays as it is. A label outside the layout (a screen canvas, with the rig inside an avatar) lists
// its post-processors in content and has the layout's events call ShowGamepadPrompts and
// ShowKeyboardMousePrompts.
//
// UpdatePrompts(filters) writes one line per post-processor: its AvatarInputName, " =", then for
// each filter the source on the post-processor's child object of that name, by its exact class:
//   button     " Name"                                  (when Name is set)
//   axis       " Name" for one name on both sides, else " Negative/Positive"
//   direction  " " + horizontal part + vertical part: a horizontal name used on both sides gives
//              "Name/", else "Negative/Positive/"; a vertical one gives "Name", else "Negative/Positive"
//              (only when all four names are set)
// and a line feed; a filter without a child, another source class or unset names add nothing. With
// no post-processors the label is left alone.
#pragma once

#include <string>
#include <vector>

#include "avatar/input/InputPostprocessController.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

class MechanicalPromptsUI final : public eng::Component {
public:
    std::vector<eng::Handle<InputPostprocessController>> postprocessors;
    eng::Handle<eng::Text> label;

    void UpdatePrompts(const std::vector<std::string>& filters);
    void ShowGamepadPrompts() { UpdatePrompts({"Gamepad"}); }
    void ShowKeyboardMousePrompts() { UpdatePrompts({"Keyboard", "Mouse"}); }

    static void Describe(eng::TypeInfo<MechanicalPromptsUI>& t);

protected:
    void OnCreate() override;
};
