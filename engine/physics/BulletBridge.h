// Internal to engine/physics: conversions between the engine's math types and Bullet's, and the
// record kept for every collision object the world owns. Never included by code outside this folder.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace eng {

class Collider;
class RigidBody;
class Transform;

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vec3& p, const Quat& r) {
    return btTransform(ToBt(r), ToBt(p));
}

// One collision object of the world: a rigid body (with one or several colliders), a static
// collider, or a trigger collider (own object, following its transform).
struct PhysicsObject {
    enum Kind : uint8_t { kStatic, kKinematic, kDynamic };

    btCollisionObject* co = nullptr;  // a btRigidBody for bodies
    RigidBody* body = nullptr;        // the owning body; null for static geometry
    Collider* collider = nullptr;     // the single collider (static, trigger, or a one-collider body)
    std::vector<Collider*> children;  // a compound body's colliders, in child order
    btCompoundShape* compound = nullptr;
    Transform* transform = nullptr;  // whose pose drives this object
    Vec3 lastPosition;               // the transform pose last written or read by the world
    Quat lastRotation;
    Vec3 stepVelocity;                     // a dynamic body's velocity at the start of the last step
    std::vector<PhysicsObject*> attached;  // a body's trigger objects
    uint32_t index = 0;                    // in the world's object list
    uint8_t layer = 0;                     // the layer its broadphase filter was made for
    Kind kind = kStatic;
    bool trigger = false;
    bool ignoreStatic = false;
    bool detect = true;
    bool hasIgnores = false;
    bool pickup = false;  // a static trigger kept out of the broadphase (PhysicsSettings::pickupLayers)
    bool isBody() const { return co && co->getInternalType() == btCollisionObject::CO_RIGID_BODY && body; }

    Collider* ColliderAt(int childIndex) const {
        if (!children.empty())
            return childIndex >= 0 && childIndex < static_cast<int>(children.size()) ? children[childIndex]
                                                                                     : nullptr;
        return collider;
    }
};

}  // namespace eng
