// Marks an avatar root for the view camera and lists the colliders under it (inactive ones
// included), which the camera's obstruction probe and look ray ignore. The list is taken at the
// first frame and again whenever the root's direct children change.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

class CameraCollisionController final : public eng::Component {
public:
    CameraCollisionController() = default;
    CameraCollisionController(const CameraCollisionController& other) : eng::Component(other) {}

    const std::vector<eng::Handle<eng::Collider>>& avatarColliders() const { return colliders; }
    void setAvatarColliders(std::vector<eng::Handle<eng::Collider>> value) { colliders = std::move(value); }

    void UpdateAvatarColliders();

    static void Describe(eng::TypeInfo<CameraCollisionController>& t);

protected:
    void OnFirstFrame() override { UpdateAvatarColliders(); }
    void OnChildrenChanged() override { UpdateAvatarColliders(); }

private:
    std::vector<eng::Handle<eng::Collider>> colliders;
};
