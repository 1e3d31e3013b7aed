// The result of a ray or sphere cast: where the cast met which collider.
#pragma once

#include "engine/core/Vec3.h"

namespace eng {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;           // along the cast direction from its origin
    Collider* collider = nullptr;    // valid until the collider is disabled or destroyed
    RigidBody* rigidBody = nullptr;  // the collider's body, null for static geometry

    // The hit collider's object (for a child collider of a body, the child).
    SceneObject* object() const;
};

// How a query treats trigger colliders. UseGlobal follows PhysicsSettings::queriesHitTriggers.
enum class TriggerOption { UseGlobal, Ignore, Collide };

// Its names for content files ("UseGlobal", "Ignore", "Collide"), defined with the physics types.
template <class E>
class EnumInfo;
void Describe(EnumInfo<TriggerOption>& e);

}  // namespace eng
