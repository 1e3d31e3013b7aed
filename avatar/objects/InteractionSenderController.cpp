/*
 * Turns a per-frame physics cast into focus events on the receiver it meets. OnUpdate remembers
 * the collider it hit and hands the receiver found there to setReceiver, which raises the events.
 * A button press goes to whichever receiver is held at that moment.
 */
#include "avatar/objects/InteractionSenderController.h"

#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/InteractionReceiverController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/TypeRegistry.h"

void InteractionSenderController::Describe(eng::TypeInfo<InteractionSenderController>& t) {
    using S = InteractionSenderController;
    t.Field("InteractButton", &S::InteractButton);
    t.Field("input", &S::input);
    t.Field("RayOrigin", &S::RayOrigin);
    t.Field("RayLength", &S::RayLength);
    t.Field("RayThickness", &S::RayThickness);
    t.Field("receiverCollider", &S::receiverCollider);
    t.Field("receiver", &S::receiver);
    t.Property("HasReceiver", &S::HasReceiver);
}

void InteractionSenderController::OnFirstFrame() {
    input = GetComponentInParent<AvatarOverallInput>();
    if (!input) return;
    if (auto* button = input->inputs().Find(InteractButton))
        button->OnPress.Add(this, &InteractionSenderController::OnInteractPressed);
}

void InteractionSenderController::OnInteractPressed() {
    if (InteractionReceiverController* r = receiver.get()) r->OnInteractionPerform.Invoke(*this);
}

// Both events fire before the new value is stored, so a listener that reads Receiver() still sees
// the old one. Setting the receiver already held, or null when there is none, raises nothing.
void InteractionSenderController::setReceiver(InteractionReceiverController* value) {
    InteractionReceiverController* current = receiver.get();
    if (value == current) return;
    if (current) current->OnSenderUnfocused.Invoke(*this);
    if (value) value->OnSenderFocused.Invoke(*this);
    receiver = value;
}

void InteractionSenderController::OnUpdate() {
    const AvatarOverallInput* avatar = input.get();
    const eng::Transform* origin = RayOrigin ? RayOrigin.get() : &transform();
    std::optional<eng::RaycastHit> hit;
    if (avatar) {
        const eng::Vec3 from = origin->position();
        const eng::Vec3 dir = avatar->LookPosition - from;
        // Within a millionth of a unit of the look point there is no usable direction to
        // normalise, so hit stays empty and focus is dropped.
        if (dir.sqrMagnitude() > 1e-12f) {
            const eng::Ray ray(from, dir.normalized());
            eng::PhysicsWorld& world = eng::PhysicsWorld::Get();
            hit = RayThickness > 0
                      ? world.SphereCast(ray, RayThickness, RayLength, eng::LayerMask::All(),
                                         eng::TriggerOption::Ignore)
                      : world.Raycast(ray, RayLength, eng::LayerMask::All(), eng::TriggerOption::Ignore);
        }
    }
    if (!hit || !hit->collider) {
        setReceiver(nullptr);
        receiverCollider = nullptr;
        return;
    }
    // Skips the parent search while the cast stays on one collider.
    if (hit->collider == receiverCollider.get()) return;
    receiverCollider = hit->collider;
    setReceiver(hit->collider->object().GetComponentInParent<InteractionReceiverController>());
}

void InteractionSenderController::OnDisable() {
    setReceiver(nullptr);
    // Left set, this would make OnUpdate return early on the same collider after enabling, and the
    // receiver would not be focused again.
    receiverCollider = nullptr;
}
