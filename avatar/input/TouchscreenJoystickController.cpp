/*
 * Turns a finger's drag inside the zone into a direction of length at most 1. Each Process looks
 * the finger up again and gets its starting point from start_, the only drag state kept between
 * calls.
 */
#include "avatar/input/TouchscreenJoystickController.h"

#include "avatar/input/TouchZone.h"
#include "engine/reflect/TypeRegistry.h"

void TouchscreenJoystickController::Describe(eng::TypeInfo<TouchscreenJoystickController>& t) {
    using T = TouchscreenJoystickController;
    t.Base<InputComponentController>();
    t.Field("HorizontalInvert", &T::HorizontalInvert);
    t.Field("HorizontalSensitivity", &T::HorizontalSensitivity);
    t.Field("VerticalInvert", &T::VerticalInvert);
    t.Field("VerticalSensitivity", &T::VerticalSensitivity);
    t.Field("rectTransform", &T::rectTransform);
    t.Property("StartPosition", &T::StartPosition);
}

void TouchscreenJoystickController::OnCreate() {
    rectTransform = GetComponent<eng::RectTransform>();
}

void TouchscreenJoystickController::Process() {
    VirtualInputComponent& out = output();
    const eng::Touch* touch = touch_zone::Find(rectTransform.get());
    if (!touch) {
        out.Direction = {};
        // Only marks the finger as gone; StartPosition keeps its last value until another finger
        // arrives.
        start_.Lose();
        return;
    }
    const eng::Vec2 start = start_.Follow(*touch, true);
    eng::Vec2 d{(touch->position.x - start.x) * (HorizontalInvert ? -1.0f : 1.0f) * HorizontalSensitivity,
                (touch->position.y - start.y) * (VerticalInvert ? -1.0f : 1.0f) * VerticalSensitivity};
    // Shortens the vector as a whole to keep its angle: 300 right and 400 up at 0.01 give (3, 4),
    // then (0.6, 0.8).
    if (d.sqrMagnitude() > 1.0f) d = d.normalized();
    out.Direction = d;
}
