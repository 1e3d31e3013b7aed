// Cuts off the ragdoll part a collision sensor reports: bound to a sensor's callback list, Dismember
// takes the JointDismemberPhysics on the touched collider's object (nothing happens without one),
// breaks its joint, and lets the part fall free from the CharacterRagdollPhysics above it, if any.
#pragma once

#include "avatar/objects/CollisionData.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CollisionDismembermentPhysics final : public eng::Component {
public:
    void Dismember(const CollisionData& data);

    static void Describe(eng::TypeInfo<CollisionDismembermentPhysics>& t);
};
