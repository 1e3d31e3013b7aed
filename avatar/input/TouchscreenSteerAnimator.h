// Draws a touchscreen steering strip as a wheel where the finger came down, turned by the axis.
//
// At its first frame it remembers the colour of Steer and finds the canvas above and the rectangle of
// Steer's parent. Every frame, while the controller is active, the wheel gets its colour back, is
// placed at the controller's StartPosition in the parent rectangle's local coordinates and turned
// to z = Axis x SteerAngle degrees (keeping its x and y angles); otherwise it is drawn fully
// transparent. A missing graphic or controller is skipped.
#pragma once

#include "avatar/input/TouchscreenSteerController.h"
#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class TouchscreenSteerAnimator final : public eng::Component {
public:
    eng::Handle<eng::Graphic> Steer;
    float SteerAngle = 45.0f;
    eng::Handle<TouchscreenSteerController> Controller;
    eng::Color steerColor = eng::Color::white();
    eng::Handle<eng::Canvas> canvas;
    eng::Handle<eng::RectTransform> steerRect;

    static void Describe(eng::TypeInfo<TouchscreenSteerAnimator>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
