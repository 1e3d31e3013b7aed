/*
 * Turns one touch report into a cut in two steps, first at the joint and then in the ragdoll's
 * list of links.
 */
#include "avatar/objects/CollisionDismembermentPhysics.h"

#include "avatar/objects/CharacterRagdollPhysics.h"
#include "avatar/objects/JointDismemberPhysics.h"
#include "engine/reflect/TypeRegistry.h"

void CollisionDismembermentPhysics::Describe(eng::TypeInfo<CollisionDismembermentPhysics>& t) {
    t.Method("Dismember", &CollisionDismembermentPhysics::Dismember);
}

void CollisionDismembermentPhysics::Dismember(const CollisionData& data) {
    eng::Collider* collider = data.OtherCollider.get();
    if (!collider) return;
    JointDismemberPhysics* part = collider->object().GetComponent<JointDismemberPhysics>();
    if (!part) return;
    part->BreakJoint();
    // The ragdoll must let go as well: a part still in its links would keep being posed from the
    // animation every frame.
    if (CharacterRagdollPhysics* ragdoll = collider->object().GetComponentInParent<CharacterRagdollPhysics>())
        ragdoll->DetachCollider(*collider);
}
