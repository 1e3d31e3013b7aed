// The player's camera rig: the object that carries the view camera (CameraViewController), the
// player's input rig and the on-screen layout, parented under the avatar the player controls. It
// works out which avatar that is from its place in the hierarchy and switches everything over when
// it is re-parented (into a vehicle seat, for example).
//
// Taking control (UpdateControllableAvatar, at creation and after every re-parenting): the new avatar
// is the outermost AvatarOverallInput among the rig's parents (the one nearest the root). When it is
// already the controlled one nothing happens. Otherwise the old layout is deactivated and destroyed
// and the new avatar's layout template is created under AvatarLayoutParent (one layout per rig);
// the new avatar's CameraViewConfiguration takes the previous avatar's mode name (empty without one,
// so that it keeps its own valid mode or falls back to its first), which also hands the mode to the
// view camera; the view camera's avatar root becomes the CameraCollisionController on the new avatar
// or above it, with that object's constant force; the previous avatar's HasPlayer goes off, then the
// new one's on (their exit and enter events fire), and it becomes ControllableAvatar.
//
// With no avatar above (the rig moved out from under every avatar), the previous avatar's HasPlayer
// goes off, its layout is removed and ControllableAvatar is cleared; nothing else is applied.
// PlayerIndex selects the player's input configuration.
#pragma once

#include "avatar/input/AvatarOverallInput.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

class CameraViewController;

class PlayerCameraController final : public eng::Component {
public:
    eng::Handle<AvatarOverallInput> ControllableAvatar;
    eng::Handle<eng::Transform> AvatarLayoutParent;
    int PlayerIndex = 0;
    eng::Handle<eng::SceneObject> lastAvatarLayout;
    eng::Handle<CameraViewController> camController;

    // Out of line: the view camera's type is complete only there.
    PlayerCameraController();
    PlayerCameraController(const PlayerCameraController& other);

    void UpdateControllableAvatar();

    static void Describe(eng::TypeInfo<PlayerCameraController>& t);

protected:
    void OnCreate() override;
    void OnParentChanged() override { UpdateControllableAvatar(); }

private:
    void RemoveLayout();
};
