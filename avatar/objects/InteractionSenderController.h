// The avatar's side of interaction: every frame it casts from `RayOrigin` toward the point the avatar
// looks at (its AvatarOverallInput's LookPosition), over `RayLength`, against every layer and past
// trigger volumes (a sphere of radius `RayThickness` when that is above 0, else a ray), and focuses
// the InteractionReceiverController on the hit collider's object or its parents. Pressing the
// avatar's `InteractButton` tells the focused receiver to perform.
//
// Focus changes only when the cast meets another collider, or nothing: moving between two colliders
// of one receiver changes nothing. Setting Receiver unfocuses the old receiver first, then focuses the
// new one. Disabling the sender unfocuses its receiver. Without an avatar input, or when the input has
// no virtual input named `InteractButton`, the button does nothing; without an input there is no look
// point and nothing is focused.
#pragma once

#include <string>

#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/InteractionReceiverController.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class InteractionSenderController final : public eng::Component {
public:
    std::string InteractButton = "Interact";
    eng::Handle<AvatarOverallInput> input;
    eng::Handle<eng::Transform> RayOrigin;
    float RayLength = 2;
    float RayThickness = 0;
    eng::Handle<eng::Collider> receiverCollider;
    eng::Handle<InteractionReceiverController> receiver;

    bool HasReceiver() const { return static_cast<bool>(receiver); }
    InteractionReceiverController* Receiver() const { return receiver.get(); }
    void setReceiver(InteractionReceiverController* value);

    static void Describe(eng::TypeInfo<InteractionSenderController>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void OnInteractPressed();
};
