/*
 * Shows a wheel graphic while its controller is active and turns it with the axis. OnFirstFrame
 * saves the colour and parent rectangle that OnUpdate uses; while the wheel is transparent,
 * OnUpdate leaves its position and rotation as they were.
 */
#include "avatar/input/TouchscreenSteerAnimator.h"

#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void TouchscreenSteerAnimator::Describe(eng::TypeInfo<TouchscreenSteerAnimator>& t) {
    using T = TouchscreenSteerAnimator;
    t.Field("Steer", &T::Steer);
    t.Field("SteerAngle", &T::SteerAngle);
    t.Field("Controller", &T::Controller);
    t.Field("steerColor", &T::steerColor);
    t.Field("canvas", &T::canvas);
    t.Field("steerRect", &T::steerRect);
}

void TouchscreenSteerAnimator::OnFirstFrame() {
    canvas = GetComponentInParent<eng::Canvas>();
    if (eng::Graphic* s = Steer.get()) {
        // Saved before OnUpdate can replace the graphic's colour with clear.
        steerColor = s->color;
        if (eng::Transform* parent = s->transform().parent())
            steerRect = parent->object().GetComponent<eng::RectTransform>();
    }
}

void TouchscreenSteerAnimator::OnUpdate() {
    TouchscreenSteerController* c = Controller.get();
    eng::Graphic* wheel = Steer.get();
    if (!wheel) return;
    const bool active = c && c->IsActive();
    wheel->color = active ? steerColor : eng::Color::clear();
    if (!active) return;
    eng::Transform& t = wheel->transform();
    eng::Vec2 local;
    if (eng::RectTransform* r = wheel->rectTransform();
        r && steerRect && steerRect->ScreenPointToLocalPoint(c->StartPosition(), local))
        r->setAnchoredPosition(local);
    const eng::Vec3 e = t.localEulerAngles();
    // The angle is absolute, not added to the previous one: Axis 0.5 with SteerAngle 45 gives 22.5
    // degrees, and Axis 0 returns z to 0.
    t.setLocalRotation(eng::Quat::Euler(e.x, e.y, c->VirtualInput->Axis * SteerAngle));
}
