/*
 * Moves an avatar in and out of a seat by reparenting it and switching its body. OnFirstFrame
 * connects the interaction receiver and the vehicle's exit button to OnPerform and OnExitPressed,
 * which both end in SetSenderSeatState. No occupied flag is stored: occupancy is read from the
 * hierarchy, so other code that adds or removes a child of the seat changes it too.
 */
#include "avatar/objects/AvatarSeatController.h"

#include "avatar/camera/CameraCollisionController.h"
#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/InteractionSenderController.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"

void AvatarSeatController::Describe(eng::TypeInfo<AvatarSeatController>& t) {
    using S = AvatarSeatController;
    t.Field("ExitButton", &S::ExitButton);
    t.Field("InteractionReceiver", &S::InteractionReceiver);
    t.Field("OnEnter", &S::OnEnter);
    t.Field("OnExit", &S::OnExit);
    t.Property("IsOccupied", &S::IsOccupied);
}

bool AvatarSeatController::IsOccupied() const {
    return !transform().children().empty();
}

void AvatarSeatController::OnFirstFrame() {
    if (InteractionReceiverController* r = InteractionReceiver.get())
        r->OnInteractionPerform.listeners.Add(this, &AvatarSeatController::OnPerform);
    if (AvatarOverallInput* vehicle = GetComponentInParent<AvatarOverallInput>())
        if (auto* button = vehicle->inputs().Find(ExitButton))
            button->OnPress.Add(this, &AvatarSeatController::OnExitPressed);
}

void AvatarSeatController::OnPerform(InteractionSenderController& sender) {
    // Checked before OnEnter, so a refused avatar raises no event. When OnEnter starts, the seat
    // still reads as free.
    if (IsOccupied()) return;
    OnEnter.Invoke();
    SetSenderSeatState(sender.object(), true);
}

void AvatarSeatController::OnExitPressed() {
    if (!IsOccupied()) return;
    OnExit.Invoke();
    // OnExit may have moved the avatar out already.
    if (IsOccupied()) SetSenderSeatState(transform().children().front()->object(), false);
}

// The parent changes first, then the body. A leaving avatar is therefore already outside the rig
// when the rig's body is looked up, so the search does not return the avatar's own.
void AvatarSeatController::SetSenderSeatState(eng::SceneObject& sender, bool isUsingSeat) {
    CameraCollisionController* rig = GetComponentInParent<CameraCollisionController>();
    if (isUsingSeat) {
        sender.transform().SetParent(&transform(), true);
    } else {
        // Without a rig above the seat there is no vehicle level to return to: the top level is.
        sender.transform().SetParent(rig ? rig->transform().parent() : nullptr, true);
    }
    eng::RigidBody* body = sender.GetComponentInParent<eng::RigidBody>();
    if (!body) return;
    body->setKinematic(isUsingSeat);
    body->setDetectCollisions(!isUsingSeat);
    // Stays zero for sitting down and for leaving without a vehicle body; both cases end in Sleep.
    eng::Vec3 velocity = eng::Vec3::zero();
    if (!isUsingSeat) {
        const eng::RigidBody* vehicle =
            rig ? rig->GetComponentInChildren<eng::RigidBody>() : GetComponentInParent<eng::RigidBody>();
        if (vehicle) velocity = vehicle->velocity();
    }
    body->setVelocity(velocity);
    // Sleep stops a body: one leaving a moving vehicle stays awake with the vehicle's speed.
    if (velocity == eng::Vec3::zero()) body->Sleep();
}
