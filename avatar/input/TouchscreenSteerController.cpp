/*
 * Maps one finger's sideways drag to an axis value. Process runs the same arithmetic with or
 * without a finger, feeding the empty touch through start_ when the zone has none.
 */
#include "avatar/input/TouchscreenSteerController.h"

#include <algorithm>

#include "avatar/input/TouchZone.h"
#include "engine/reflect/TypeRegistry.h"

void TouchscreenSteerController::Describe(eng::TypeInfo<TouchscreenSteerController>& t) {
    using T = TouchscreenSteerController;
    t.Base<InputComponentController>();
    t.Field("Invert", &T::Invert);
    t.Field("Sensitivity", &T::Sensitivity);
    t.Field("rectTransform", &T::rectTransform);
    t.Property("StartPosition", &T::StartPosition);
}

void TouchscreenSteerController::OnCreate() {
    rectTransform = GetComponent<eng::RectTransform>();
}

void TouchscreenSteerController::Process() {
    const eng::Touch* found = touch_zone::Find(rectTransform.get());
    const eng::Touch& touch = found ? *found : touch_zone::Empty();
    // For the empty touch, start equals its position, so the difference below is 0.
    const eng::Vec2 start = start_.Follow(touch, found != nullptr);
    // At 0.01, 50 pixels give 0.5, and 250 pixels are clamped from 2.5 to 1.
    output().Axis =
        std::clamp((touch.position.x - start.x) * (Invert ? -1.0f : 1.0f) * Sensitivity, -1.0f, 1.0f);
}
