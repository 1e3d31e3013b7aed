// One copied bone: FollowToTarget() puts `bone` at the world position and rotation of `target_bone`.
// Either side destroyed makes it a no-op.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"

class MotionCaptureBoneData {
public:
    eng::Handle<eng::Transform> bone;
    eng::Handle<eng::Transform> target_bone;

    MotionCaptureBoneData(eng::Transform* bone_, eng::Transform* target) : bone(bone_), target_bone(target) {}

    void FollowToTarget() const {
        eng::Transform* b = bone.get();
        const eng::Transform* t = target_bone.get();
        if (b == nullptr || t == nullptr) return;
        b->setPosition(t->position());
        b->setRotation(t->rotation());
    }
};
