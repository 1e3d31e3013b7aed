/*
 * Moves the rig from one avatar to another according to its place in the hierarchy. Creation and
 * each change of parent lead to UpdateControllableAvatar, which compares the avatar it finds with
 * ControllableAvatar and does the switch only when they differ.
 */
#include "avatar/camera/PlayerCameraController.h"

#include <string>

#include "avatar/camera/CameraCollisionController.h"
#include "avatar/camera/CameraViewConfiguration.h"
#include "avatar/camera/CameraViewController.h"
#include "engine/physics/ConstantForce.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/ObjectTemplate.h"

void PlayerCameraController::Describe(eng::TypeInfo<PlayerCameraController>& t) {
    using P = PlayerCameraController;
    t.Field("ControllableAvatar", &P::ControllableAvatar);
    t.Field("AvatarLayoutParent", &P::AvatarLayoutParent);
    t.Field("PlayerIndex", &P::PlayerIndex);
    t.Field("lastAvatarLayout", &P::lastAvatarLayout);
    t.Field("camController", &P::camController);
    t.Method("UpdateControllableAvatar", &P::UpdateControllableAvatar);
}

PlayerCameraController::PlayerCameraController() = default;

// The controlled avatar, the layout and the camera handle stay unset, so a copy finds its own and
// never destroys the original's layout.
PlayerCameraController::PlayerCameraController(const PlayerCameraController& other)
    : eng::Component(other), AvatarLayoutParent(other.AvatarLayoutParent), PlayerIndex(other.PlayerIndex) {}

void PlayerCameraController::OnCreate() {
    // Fetched before the update, which hands the avatar's collision root to this camera.
    camController = GetComponent<CameraViewController>();
    UpdateControllableAvatar();
}

void PlayerCameraController::RemoveLayout() {
    if (eng::SceneObject* layout = lastAvatarLayout.get()) {
        layout->SetActive(false);
        eng::Engine::Current().Destroy(layout);
    }
    lastAvatarLayout = nullptr;
}

void PlayerCameraController::UpdateControllableAvatar() {
    AvatarOverallInput* outermost = nullptr;
    // The walk starts above the rig and each hit replaces the one before: for a rig under a driver
    // under a car, both avatars, the car is left at the end.
    for (eng::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* a = t->object().GetComponent<AvatarOverallInput>()) outermost = a;
    AvatarOverallInput* previous = ControllableAvatar.get();
    if (outermost == previous) return;

    RemoveLayout();
    if (!outermost) {
        // Nothing above to control: let the previous avatar go and apply nothing.
        if (previous) previous->setHasPlayer(false);
        ControllableAvatar = nullptr;
        return;
    }

    if (const eng::ObjectTemplate* layout = outermost->AvatarLayoutPrefab.get())
        lastAvatarLayout = eng::Engine::Current().Instantiate(*layout, AvatarLayoutParent.get());

    std::string mode;
    // The mode stays empty when there is no previous avatar or it has no view configuration, and
    // is still passed on below.
    if (previous)
        if (const auto* old = previous->GetComponent<CameraViewConfiguration>()) mode = old->activeMode();
    if (auto* configuration = outermost->GetComponent<CameraViewConfiguration>())
        configuration->setActiveMode(mode);

    if (CameraViewController* view = camController.get()) {
        CameraCollisionController* root = outermost->GetComponentInParent<CameraCollisionController>(true);
        // A null root is assigned too, so the camera does not keep the previous avatar's root and
        // force.
        view->Collision = root;
        view->constantForce = root ? root->GetComponent<eng::ConstantForce>() : nullptr;
    }

    if (previous) previous->setHasPlayer(false);
    outermost->setHasPlayer(true);
    // Written last, so callbacks of the exit and enter events that read it still find the previous
    // avatar.
    ControllableAvatar = outermost;
}
