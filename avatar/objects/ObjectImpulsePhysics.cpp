/*
 * Launches bodies on trigger contact, with two registered fields as its whole input and no state
 * kept between contacts.
 */
#include "avatar/objects/ObjectImpulsePhysics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectImpulsePhysics::Describe(eng::TypeInfo<ObjectImpulsePhysics>& t) {
    t.Field("Direction", &ObjectImpulsePhysics::Direction);
    t.Field("Power", &ObjectImpulsePhysics::Power);
}

void ObjectImpulsePhysics::OnTriggerEnter(eng::Collider& other) {
    eng::RigidBody* body = other.attachedRigidBody();
    if (!body) return;
    // Normalising first leaves the speed to Power alone: a Direction of (0, 2, 0) counts as (0, 1,
    // 0).
    body->setVelocity(transform().TransformDirection(Direction.normalized()) * Power);
}
