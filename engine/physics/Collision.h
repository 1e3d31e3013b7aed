// What a contact event tells a component about the other side of a touch.
//
// A Collision is built by the physics world for one delivery and is only valid during that call:
// keep handles (Handle<Collider>, Handle<SceneObject>), never the pointers inside it.
// Seen from the receiving side ("this"): normals point from the other collider toward this one,
// relativeVelocity is the other body's velocity minus this body's as they met (velocities at the
// start of the step; a static or kinematic side counts as still),
// impulse is what the solver applied to this side during the step.
#pragma once

#include "engine/core/Vec3.h"

namespace eng {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point;               // world position, halfway between the two surfaces
    Vec3 normal;              // unit, from the other collider toward this one
    float separation = 0.0f;  // negative while the surfaces overlap
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;    // the other collider
    RigidBody* rigidBody = nullptr;  // the other collider's body, null for static geometry
    // The other side's object: its body's object when it has a body, else its collider's object.
    SceneObject* object = nullptr;
    Vec3 relativeVelocity;
    Vec3 impulse;
    ContactPoint contacts[kMaxContacts];
    int contactCount = 0;  // 0 in exit events

    const ContactPoint& GetContact(int index) const { return contacts[index]; }
};

}  // namespace eng
