// A touchscreen trackpad: the first finger in its zone (TouchZone.h) writes its movement since the
// previous frame, in pixels, times the sensitivities (negated when inverted) into the output
// Direction; not clamped, (0, 0) without a finger. For looking around with a finger.
#pragma once

#include "avatar/input/InputComponentController.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

class TouchscreenTrackpadController final : public InputComponentController {
public:
    bool HorizontalInvert = false;
    float HorizontalSensitivity = 1.0f;
    bool VerticalInvert = false;
    float VerticalSensitivity = 1.0f;
    eng::Handle<eng::RectTransform> rectTransform;

    void Process() override;

    static void Describe(eng::TypeInfo<TouchscreenTrackpadController>& t);

protected:
    void OnCreate() override;
};
