// The player's camera rig: the object that carries the player's input rig and view, parented under
// the avatar the player controls. It works out which avatar that is from its place in the hierarchy
// and switches the avatars' player flags when it is re-parented (into a vehicle seat, for example).
//
// Taking control (UpdateControllableAvatar, at creation and after every re-parenting): the new avatar
// is the outermost AvatarOverallInput among the rig's parents (the one nearest the root). When it is
// already the controlled one nothing happens; otherwise the previous avatar's HasPlayer goes off,
// then the new one's on (their exit and enter events fire), and it becomes ControllableAvatar. With
// no avatar above, the previous one is let go and ControllableAvatar is cleared. PlayerIndex selects
// the player's input configuration.
#pragma once

#include "avatar/input/AvatarOverallInput.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class PlayerCameraController final : public eng::Component {
public:
    eng::Handle<AvatarOverallInput> ControllableAvatar;
    int PlayerIndex = 0;

    void UpdateControllableAvatar();

    static void Describe(eng::TypeInfo<PlayerCameraController>& t);

protected:
    void OnCreate() override { UpdateControllableAvatar(); }
    void OnParentChanged() override { UpdateControllableAvatar(); }
};
