// A floating touchscreen joystick: the first finger in its zone (TouchZone.h) is the stick, measured
// from where that finger came down (StartPosition, screen pixels). Each Process() writes
//     ((x - start x) x (-1 if HorizontalInvert) x HorizontalSensitivity,
//      (y - start y) x (-1 if VerticalInvert) x VerticalSensitivity)
// shortened to length 1 into the output Direction; (0, 0) with no finger in the zone. With the
// default 0.01, a drag of 100 pixels is full deflection.
//
// The stick restarts at a finger's beginning phase and whenever the finger in the zone is not the one
// it followed last (TouchZone.h's FingerStart), so a new finger is never measured from an old start.
#pragma once

#include "avatar/input/InputComponentController.h"
#include "avatar/input/TouchZone.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/ui/RectTransform.h"

class TouchscreenJoystickController final : public InputComponentController {
public:
    bool HorizontalInvert = false;
    float HorizontalSensitivity = 0.01f;
    bool VerticalInvert = false;
    float VerticalSensitivity = 0.01f;
    eng::Handle<eng::RectTransform> rectTransform;

    eng::Vec2 StartPosition() const { return start_.position(); }

    void Process() override;

    static void Describe(eng::TypeInfo<TouchscreenJoystickController>& t);

protected:
    void OnCreate() override;

private:
    touch_zone::FingerStart start_;
};
