/*
 * Gathers the colliders under its object into a list, and describes that list and its refresh to
 * the type registry so both can be reached by name.
 */
#include "avatar/camera/CameraCollisionController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void CameraCollisionController::Describe(eng::TypeInfo<CameraCollisionController>& t) {
    using C = CameraCollisionController;
    t.Property("avatarColliders", &C::avatarColliders, &C::setAvatarColliders);
    t.Method("UpdateAvatarColliders", &C::UpdateAvatarColliders);
}

void CameraCollisionController::UpdateAvatarColliders() {
    // Emptied first, so a repeated call replaces the list instead of adding duplicates; this also
    // drops whatever the setter stored.
    colliders.clear();
    for (eng::Collider* c : object().GetComponentsInChildren<eng::Collider>(true)) colliders.emplace_back(c);
}
