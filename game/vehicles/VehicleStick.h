// The on-screen stick of the vehicle scene: a finger (or the mouse as a finger) that goes down inside
// the stick's circle takes it; its offset from the centre, divided by the radius and clamped to
// length 1, feeds the "Horizontal" and "Vertical" axes until it lifts, when both return to 0. The
// keyboard's arrows and a gamepad stick feed the same axes beside it (the input layer adds them).
//
// On a canvas the circle is the object's own rectangle (its centre, half its height as radius) and
// the optional knob follows the finger inside it; without a rectangle, screenCentre and radius (in
// screen pixels) say where the circle is.
#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class VehicleStick final : public eng::Component {
public:
    eng::Handle<eng::RectTransform> knob;
    eng::Vec2 screenCentre{160, 160};  // pixels, used without a rectangle
    float radius = 110;                // pixels, used without a rectangle
    float grabMargin = 1.3f;           // a finger this many radii from the centre still takes the stick

    VehicleStick() = default;
    VehicleStick(const VehicleStick& o)
        : Component(o),
          knob(o.knob),
          screenCentre(o.screenCentre),
          radius(o.radius),
          grabMargin(o.grabMargin) {}

    // The stick's deflection this frame, each part in [-1, 1].
    eng::Vec2 deflection() const { return deflection_; }

    static void Describe(eng::TypeInfo<VehicleStick>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void Circle(eng::Vec2& centre, float& r) const;
    void Publish(eng::Vec2 d);

    std::shared_ptr<eng::VirtualAxis> horizontal_, vertical_;
    bool held_ = false;
    int finger_ = 0;
    eng::Vec2 deflection_;
};
