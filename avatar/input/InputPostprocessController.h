// Feeds one avatar input from its hub: every physics step it runs the hub on its own object, then
// writes the hub's output into the controlled avatar's virtual input named AvatarInputName, by that
// input's type: a button takes the pressed state (its press and release events fire on changes), a
// direction the direction (shortened to length 1 when NormalizeMagnitude), an axis the axis (clamped
// to [-1, 1] when NormalizeMagnitude).
//
// The controlled avatar is the camera rig's (PlayerCameraController among its parents, found at
// creation). While there is none (a rig under no avatar, or before the rig takes control), or the
// avatar has no input of that name, the hub still runs (so its mode follows the player) and nothing
// is written. At creation it also switches off the input service's mouse simulation from touches,
// so a finger never counts as a mouse button as well. Derived classes may replace both steps.
#pragma once

#include <string>

#include "avatar/camera/PlayerCameraController.h"
#include "avatar/input/InputHubController.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class InputPostprocessController : public eng::Component {
public:
    std::string AvatarInputName;
    bool NormalizeMagnitude = true;
    eng::Handle<PlayerCameraController> playerCamera;
    eng::Handle<InputHubController> hub;

    // The avatar the player controls now, or null.
    AvatarOverallInput* input() const;

    static void Describe(eng::TypeInfo<InputPostprocessController>& t);

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
};
