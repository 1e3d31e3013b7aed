// A simulated body: the colliders at and below its object (down to the next body) are its shape.
//
// Dynamic bodies move under gravity, forces and contacts, and write their pose to the object's
// transform after each step. Kinematic bodies are moved by code (transform writes teleport them;
// MovePosition/MoveRotation sweep them over the next step so that they push what they meet) and
// are never pushed. Writing the transform of any body teleports it before the next step.
//
// Forces added between steps accumulate and act over the next step, then clear:
//   Force           newtons over the step:           dv = F / m * dt
//   Acceleration    ignores mass:                    dv = F * dt
//   Impulse         instant momentum change:         dv = F / m
//   VelocityChange  instant, ignores mass:           dv = F
// (torques alike, with the inertia tensor in place of the mass). Frozen axes take no part.
//
// A disabled body leaves the simulation together with its colliders; destroying the body leaves
// its colliders behind as static geometry. Settings that cost speed can be turned down per body:
// frozen axes, use gravity, `ignoreStaticColliders` (a crowd on a flat arena with frozen height
// never needs ground contacts). Interpolation is not done here.
#pragma once

#include <cstdint>

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

class btRigidBody;

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class Collider;
class PhysicsWorld;
struct PhysicsObject;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Per-axis freezes (world axes), combinable.
enum RigidBodyConstraints : uint8_t {
    kFreezeNone = 0,
    kFreezePositionX = 1,
    kFreezePositionY = 2,
    kFreezePositionZ = 4,
    kFreezeRotationX = 8,
    kFreezeRotationY = 16,
    kFreezeRotationZ = 32,
    kFreezePosition = 7,
    kFreezeRotation = 56,
    kFreezeAll = 63,
};

enum class CollisionDetectionMode { Discrete, Continuous };

class RigidBody : public Component {
public:
    static void Describe(TypeInfo<RigidBody>& t);
    RigidBody() = default;
    // Copies the designer values.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float m);  // values <= 0 count as 1e-7
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool k);
    uint8_t constraints() const { return constraints_; }
    void setConstraints(uint8_t c);
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool d);
    bool ignoreStaticColliders() const { return ignoreStatic_; }
    void setIgnoreStaticColliders(bool i);
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    void setCollisionDetectionMode(CollisionDetectionMode m);
    // In the body's local space, unscaled; (0,0,0) is the object's origin.
    const Vec3& centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(const Vec3& c);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const Vec3& w);
    // Velocity of the body's material at a world point.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    // A push away from `position`, fading linearly to 0 at `radius` (radius 0: no fading);
    // `upwardsModifier` moves the explosion's centre that far below `position` for the direction.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic moves: the body reaches the pose at the end of the next step, pushing what it
    // meets. On a dynamic body they teleport.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // The pose of the body as the simulation has it (the object's pose for a body not yet built).
    Vec3 position() const;
    Quat rotation() const;

    // Engine bookkeeping, for the physics world's own use.
    PhysicsObject* physicsObject() const { return object_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;
    void OnParentChanged() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class Joint;

    // Built and in the world (the world builds pending bodies before each step or query).
    btRigidBody* Built() const;
    void ApplySettings();
    void Changed();  // settings that change who meets whom: re-adds the body

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    bool ignoreStatic_ = false;
    uint8_t constraints_ = kFreezeNone;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Discrete;
    Vec3 centerOfMass_{};
    // Values set before the body existed in the world.
    Vec3 pendingVelocity_{};
    Vec3 pendingAngularVelocity_{};

    // World bookkeeping (never copied).
    PhysicsObject* object_ = nullptr;
    bool queued_ = false;
    bool sleepRequested_ = false;
};

}  // namespace eng
