// A touchscreen steering strip: the first finger in its zone (TouchZone.h) steers by how far it moved
// sideways from where it came down (StartPosition, screen pixels). Each Process() writes
// (x - start x) x (-1 if Invert) x Sensitivity, clamped to [-1, 1], into the output Axis.
//
// With no finger in the zone the strip reads the empty touch: StartPosition goes to the screen
// origin and the axis to 0. Like the joystick, it restarts at a finger's beginning phase and whenever
// the finger in the zone is not the one it followed last (TouchZone.h's FingerStart).
#pragma once

#include "avatar/input/InputComponentController.h"
#include "avatar/input/TouchZone.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/ui/RectTransform.h"

class TouchscreenSteerController final : public InputComponentController {
public:
    bool Invert = false;
    float Sensitivity = 0.01f;
    eng::Handle<eng::RectTransform> rectTransform;

    eng::Vec2 StartPosition() const { return start_.position(); }

    void Process() override;

    static void Describe(eng::TypeInfo<TouchscreenSteerController>& t);

protected:
    void OnCreate() override;

private:
    touch_zone::FingerStart start_;
};
