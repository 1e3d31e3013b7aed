/*
 * Follows one finger from touch-down to lift and writes its clamped offset into two virtual axes
 * that exist while the component is enabled. Each update finds the circle, picks the finger, then
 * publishes the deflection to the axes and the knob together.
 */
#include "game/vehicles/VehicleStick.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

using eng::Vec2;

void VehicleStick::Describe(eng::TypeInfo<VehicleStick>& t) {
    t.Field("knob", &VehicleStick::knob);
    t.Field("screenCentre", &VehicleStick::screenCentre);
    t.Field("radius", &VehicleStick::radius, eng::Rule().AtLeast(1));
    t.Field("grabMargin", &VehicleStick::grabMargin, eng::Rule().AtLeast(1));
}

void VehicleStick::OnEnable() {
    eng::Input& input = eng::Input::Current();
    horizontal_ = input.RegisterVirtualAxis("Horizontal");
    vertical_ = input.RegisterVirtualAxis("Vertical");
}

void VehicleStick::OnDisable() {
    held_ = false;
    // Zero is published before the axes are released, while they can still be written.
    Publish(Vec2::zero());
    horizontal_.reset();
    vertical_.reset();
}

void VehicleStick::Circle(Vec2& centre, float& r) const {
    if (const auto* rect = object().GetComponent<eng::RectTransform>()) {
        eng::Vec3 c[4];
        rect->GetWorldCorners(c);
        // The midpoint of two opposite corners is the centre.
        centre = Vec2((c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f);
        r = (c[1].y - c[0].y) * 0.5f;
        // A rectangle with a radius under one pixel falls through to the configured circle, which
        // also keeps the later division sound.
        if (r >= 1) return;
    }
    centre = screenCentre;
    r = radius;
}

void VehicleStick::Publish(Vec2 d) {
    deflection_ = d;
    if (horizontal_) horizontal_->value = d.x;
    if (vertical_) vertical_->value = d.y;
    if (eng::RectTransform* k = knob.get()) {
        const auto* rect = object().GetComponent<eng::RectTransform>();
        const float localRadius = rect ? rect->rect().height * 0.5f : radius;
        k->setAnchoredPosition(d * localRadius);
    }
}

void VehicleStick::OnUpdate() {
    Vec2 centre;
    float r = 1;
    Circle(centre, r);
    const eng::Touch* mine = nullptr;
    for (const eng::Touch& t : eng::Input::Current().fingers()) {
        if (held_ && t.fingerId == finger_) mine = &t;
        // Once a finger holds the stick, others going down in the same loop cannot take it.
        if (!held_ && t.phase == eng::TouchPhase::Began &&
            Vec2::Distance(t.position, centre) <= r * grabMargin) {
            held_ = true;
            finger_ = t.fingerId;
            mine = &t;
        }
    }
    // A held finger missing from the list counts as lifted.
    if (!mine || mine->phase == eng::TouchPhase::Ended || mine->phase == eng::TouchPhase::Cancelled) {
        held_ = false;
        Publish(Vec2::zero());
        return;
    }
    Vec2 d = (mine->position - centre) / r;
    // With radius 110, an offset of (55, 0) gives (0.5, 0), while (0, 220) gives (0, 2), cut to
    // (0, 1).
    if (d.magnitude() > 1) d = d.normalized();
    Publish(d);
}
