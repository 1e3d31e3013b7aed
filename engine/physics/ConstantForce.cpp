/*
 * Looks up the body afresh on each physics step and makes a call only for non-zero vectors, so
 * four zero vectors leave the body untouched.
 */
#include "engine/physics/ConstantForce.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace eng {

void ConstantForce::OnPhysicsStep() {
    RigidBody* body = GetComponent<RigidBody>();
    if (!body) return;
    if (force != Vec3{}) body->AddForce(force);
    if (relativeForce != Vec3{}) body->AddRelativeForce(relativeForce);
    if (torque != Vec3{}) body->AddTorque(torque);
    if (relativeTorque != Vec3{}) body->AddRelativeTorque(relativeTorque);
}

}  // namespace eng
