/*
 * Waits for the first steering on the joystick, then counts left_ down in unscaled time, dims the
 * label in proportion and at the end deactivates its own object.
 */
#include "game/menu/MoveHintFade.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void MoveHintFade::Describe(eng::TypeInfo<MoveHintFade>& t) {
    t.Field("joystick", &MoveHintFade::joystick);
    t.Field("fadeSeconds", &MoveHintFade::fadeSeconds);
}

void MoveHintFade::OnFirstFrame() {
    label_ = object().GetComponent<eng::Text>();
    if (const eng::Text* label = label_.get()) startAlpha_ = label->color.a;
}

void MoveHintFade::OnUpdate() {
    if (left_ < 0) {
        const JoystickController* stick = joystick.get();
        if (stick == nullptr || !(stick->pointerDragging() || stick->keySteering())) return;
        left_ = fadeSeconds;
    }
    left_ -= eng::Time::unscaledDeltaTime();
    eng::Text* label = label_.get();
    // This must precede the division below: a fadeSeconds of 0 hides the hint at once.
    if (left_ <= 0 || label == nullptr || !(fadeSeconds > 0)) {
        object().SetActive(false);
        return;
    }
    label->color.a = startAlpha_ * (left_ / fadeSeconds);
}
