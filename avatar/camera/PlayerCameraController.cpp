#include "avatar/camera/PlayerCameraController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void PlayerCameraController::Describe(eng::TypeInfo<PlayerCameraController>& t) {
    t.Field("ControllableAvatar", &PlayerCameraController::ControllableAvatar);
    t.Field("PlayerIndex", &PlayerCameraController::PlayerIndex);
    t.Method("UpdateControllableAvatar", &PlayerCameraController::UpdateControllableAvatar);
}

void PlayerCameraController::UpdateControllableAvatar() {
    AvatarOverallInput* outermost = nullptr;
    for (eng::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* a = t->object().GetComponent<AvatarOverallInput>()) outermost = a;
    AvatarOverallInput* previous = ControllableAvatar.get();
    if (outermost == previous) return;
    if (previous) previous->setHasPlayer(false);
    if (outermost) outermost->setHasPlayer(true);
    ControllableAvatar = outermost;
}
