// Drives an animation state machine from a hub's pressed state: every frame it sets the bool
// parameter "IsPressed" of the animator on its own object (fetched at the first frame) to whether
// the hub's current output is pressed. Without a hub or an animator it does nothing.
#pragma once

#include "avatar/input/InputHubController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class InputButtonAnimator final : public eng::Component {
public:
    eng::Handle<InputHubController> hub;
    eng::Handle<eng::Animator> animator;

    static void Describe(eng::TypeInfo<InputButtonAnimator>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
