// A pressable UI control: a click on it calls its onClick listeners, in the order they were added.
//
// A click is a pointer that went down and came up over the same button (see UiSystem). While
// interactable is off, clicks are ignored but still stop at the button (nothing behind it gets
// them). Listeners are plain callbacks: a designer's "call ButtonClick with 2" is a callback that
// captures the 2. Press() clicks from code (bots, keyboard shortcuts) under the same rule.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Button final : public Component, public PointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    bool interactable = true;
    CallbackList<> onClick;

    void Press() {
        if (interactable && isActiveAndEnabled()) onClick.Invoke();
    }
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace eng
