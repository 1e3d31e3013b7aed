/*
 * Keeps the two graphics of an on-screen joystick in step with its controller, which it only
 * reads. OnFirstFrame captures the original colours and the parent rectangle, and OnUpdate uses
 * them to recolour and move the graphics.
 */
#include "avatar/input/TouchscreenJoystickAnimator.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void TouchscreenJoystickAnimator::Describe(eng::TypeInfo<TouchscreenJoystickAnimator>& t) {
    using T = TouchscreenJoystickAnimator;
    t.Field("Base", &T::Base);
    t.Field("Button", &T::Button);
    t.Field("Controller", &T::Controller);
    t.Field("baseColor", &T::baseColor);
    t.Field("buttonColor", &T::buttonColor);
    t.Field("joystickRect", &T::joystickRect);
    t.Field("canvas", &T::canvas);
}

void TouchscreenJoystickAnimator::OnFirstFrame() {
    if (eng::Graphic* b = Base.get()) {
        // Must be read before OnUpdate first overwrites the graphic's colour; otherwise clear
        // could be remembered as the original.
        baseColor = b->color;
        if (eng::Transform* parent = b->transform().parent())
            joystickRect = parent->object().GetComponent<eng::RectTransform>();
    }
    if (eng::Graphic* k = Button.get()) buttonColor = k->color;
    canvas = GetComponentInParent<eng::Canvas>();
}

void TouchscreenJoystickAnimator::OnUpdate() {
    TouchscreenJoystickController* c = Controller.get();
    const bool active = c && c->IsActive();
    eng::Graphic* base = Base.get();
    eng::Graphic* knob = Button.get();
    if (base) base->color = active ? baseColor : eng::Color::clear();
    if (knob) knob->color = active ? buttonColor : eng::Color::clear();
    if (!active) return;
    eng::RectTransform* baseRect = base ? base->rectTransform() : nullptr;
    eng::Vec2 local;
    // If the conversion fails, the base stays where it was last placed.
    if (baseRect && joystickRect && joystickRect->ScreenPointToLocalPoint(c->StartPosition(), local))
        baseRect->setAnchoredPosition(local);
    if (eng::RectTransform* knobRect = knob ? knob->rectTransform() : nullptr) {
        const float width = baseRect ? baseRect->rect().width : 0.0f;
        // Direction (0.5, 0) on a base 200 wide puts the knob at (100, 0). Without a base the
        // width is 0 and the knob stays at its anchor.
        knobRect->setAnchoredPosition(c->VirtualInput->Direction * width);
    }
}
