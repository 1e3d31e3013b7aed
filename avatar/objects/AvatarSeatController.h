// A seat an avatar can sit in and leave. The seat is occupied exactly when its object has a child
// (the seated avatar). Performing an interaction on `InteractionReceiver` seats the sender's object
// when the seat is free (OnEnter first); pressing the virtual input named `ExitButton` of the
// AvatarOverallInput on the seat's object or its parents (the vehicle) lets the seated avatar out
// (OnExit first). A seat refuses new avatars silently while occupied.
//
// Sitting makes the avatar a child of the seat, its body kinematic, out of collisions, at rest and
// asleep. Leaving puts it back under the parent of the vehicle's rig (the object with the
// CameraCollisionController above the seat), keeping its world position, with its body free again,
// moving at the velocity of the rig's body (so it leaves with the vehicle's speed). A body that
// leaves at rest is put to sleep; one leaving a moving vehicle stays awake (sleeping stops a body).
// A seat with no rig above it lets the avatar out at the scene's top level with the velocity of the
// body the seat rides on, if any.
#pragma once

#include <string>

#include "avatar/objects/InteractionReceiverController.h"
#include "engine/core/Handle.h"
#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

class AvatarSeatController final : public eng::Component {
public:
    std::string ExitButton = "Exit";
    eng::Handle<InteractionReceiverController> InteractionReceiver;
    eng::BoundCallList<> OnEnter;
    eng::BoundCallList<> OnExit;

    bool IsOccupied() const;
    void SetSenderSeatState(eng::SceneObject& sender, bool isUsingSeat);

    static void Describe(eng::TypeInfo<AvatarSeatController>& t);

protected:
    void OnFirstFrame() override;

private:
    void OnPerform(InteractionSenderController& sender);
    void OnExitPressed();
};
