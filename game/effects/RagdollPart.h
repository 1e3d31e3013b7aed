// One body part of a ragdoll as an enemy template describes it: the bone it rides, the bone of the
// part it hangs from (none for the root part), a capsule along the bone's local y (centre, radius and
// whole length), its mass, and the swing and twist limits, in degrees, of the joint that holds it to
// its parent part. Nothing is built from it until the character dies (see RagdollOnDeath).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}

struct RagdollPart {
    eng::Handle<eng::Transform> bone;
    eng::Handle<eng::Transform> parent;
    eng::Vec3 center;
    float radius = 0.06f;
    float length = 0.3f;
    float mass = 1;
    float swingLimit = 45;  // about the joint frame's y and z
    float twistLimit = 20;  // about the joint frame's x, both ways

    static void Describe(eng::TypeInfo<RagdollPart>& t);
};
