/*
 * Copies the pressed state of a hub's output to an animator parameter once per frame.
 */
#include "avatar/input/InputButtonAnimator.h"

#include "avatar/input/InputHubController.h"
#include "engine/reflect/TypeRegistry.h"

void InputButtonAnimator::Describe(eng::TypeInfo<InputButtonAnimator>& t) {
    t.Field("hub", &InputButtonAnimator::hub);
    t.Field("animator", &InputButtonAnimator::animator);
}

void InputButtonAnimator::OnFirstFrame() {
    animator = GetComponent<eng::Animator>();
}

void InputButtonAnimator::OnUpdate() {
    eng::Animator* a = animator.get();
    InputHubController* h = hub.get();
    // A hub can be without an output record; the parameter then keeps its last value.
    if (!a || !h || !h->Input) return;
    a->SetBool("IsPressed", h->Input->isPressed());
}
