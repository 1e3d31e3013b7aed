// A pressable UI control: a click on it calls its onClick listeners, in the order they were added.
//
// A click is a pointer that went down and came up over the same button (see UiSystem). While
// interactable is off, clicks are ignored but still stop at the button (nothing behind it gets
// them). Press() clicks from code (bots, keyboard shortcuts) under the same rule.
//
// Two lists fire on a click, in this order: onClick, the plain callbacks code adds (a copy of the
// button starts without them), then onClickCalls, the designer-wired calls a content file names
// (BoundCallList.h: "call ButtonClick with 2 on that object's component"), which are designer data
// and copied with the button.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Button final : public Component, public PointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    bool interactable = true;
    CallbackList<> onClick;
    BoundCallList<> onClickCalls;

    void Press() {
        if (!interactable || !isActiveAndEnabled()) return;
        onClick.Invoke();
        onClickCalls.Invoke();
    }
    void OnPointerClick(const PointerEventData&) override { Press(); }

    static void Describe(TypeInfo<Button>& t);
};

}  // namespace eng
