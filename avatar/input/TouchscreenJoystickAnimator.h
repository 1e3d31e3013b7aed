// Draws a touchscreen joystick: a base where the finger came down and a knob deflected from it.
//
// At its first frame it remembers the colours of Base and Button and finds the rectangle of Base's
// parent and the canvas above. Every frame, while the controller is active (its stick deflected),
// both graphics get their colours back, Base is placed at the controller's StartPosition in the
// parent rectangle's local coordinates and the knob at Direction x the width of Base (anchored,
// relative to its parent); otherwise both are drawn fully transparent, never hidden, so they keep
// taking part in hit tests. A missing graphic or controller is skipped.
#pragma once

#include "avatar/input/TouchscreenJoystickController.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class TouchscreenJoystickAnimator final : public eng::Component {
public:
    eng::Handle<eng::Graphic> Base;
    eng::Handle<eng::Graphic> Button;
    eng::Handle<TouchscreenJoystickController> Controller;
    eng::Color baseColor = eng::Color::white();
    eng::Color buttonColor = eng::Color::white();
    eng::Handle<eng::RectTransform> joystickRect;
    eng::Handle<eng::Canvas> canvas;

    static void Describe(eng::TypeInfo<TouchscreenJoystickAnimator>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
