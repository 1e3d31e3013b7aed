// What a 2D contact event tells a component about the other side (valid during the call only).
// Normals point from the other collider toward the receiving one; relativeVelocity is the other
// body's velocity minus the receiving body's when the touch began.
#pragma once

#include "engine/core/Vec2.h"

namespace eng {

class Collider2D;
class RigidBody2D;
class SceneObject;

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};

struct Collision2D {
    static constexpr int kMaxContacts = 2;
    Collider2D* collider = nullptr;    // the other collider
    RigidBody2D* rigidBody = nullptr;  // its body, null for static geometry
    SceneObject* object = nullptr;     // its body's object when it has one, else its own
    Vec2 relativeVelocity;
    ContactPoint2D contacts[kMaxContacts];
    int contactCount = 0;  // 0 in exit events
};

}  // namespace eng
