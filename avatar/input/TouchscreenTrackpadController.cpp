/*
 * Converts the frame movement of the finger in the zone into a direction. Unlike the joystick and
 * the steering strip it keeps no start point, so nothing needs resetting when fingers change.
 */
#include "avatar/input/TouchscreenTrackpadController.h"

#include "avatar/input/TouchZone.h"
#include "engine/reflect/TypeRegistry.h"

void TouchscreenTrackpadController::Describe(eng::TypeInfo<TouchscreenTrackpadController>& t) {
    using T = TouchscreenTrackpadController;
    t.Base<InputComponentController>();
    t.Field("HorizontalInvert", &T::HorizontalInvert);
    t.Field("HorizontalSensitivity", &T::HorizontalSensitivity);
    t.Field("VerticalInvert", &T::VerticalInvert);
    t.Field("VerticalSensitivity", &T::VerticalSensitivity);
    t.Field("rectTransform", &T::rectTransform);
}

void TouchscreenTrackpadController::OnCreate() {
    rectTransform = GetComponent<eng::RectTransform>();
}

void TouchscreenTrackpadController::Process() {
    const eng::Touch* found = touch_zone::Find(rectTransform.get());
    // A missing finger counts as zero movement, which overwrites the previous Direction instead of
    // leaving it standing.
    const eng::Vec2 move = found ? found->deltaPosition : eng::Vec2{};
    output().Direction = {(HorizontalInvert ? -1.0f : 1.0f) * move.x * HorizontalSensitivity,
                          (VerticalInvert ? -1.0f : 1.0f) * move.y * VerticalSensitivity};
}
