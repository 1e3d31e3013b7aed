// Base of the joints that hold the body on their object to a connected body.
//
// The anchor is a point in the own body's local space; the joint frame is fixed when the joint is
// built (at the next step or query after it is enabled or changed), from the two bodies' poses at
// that moment. A joint without a connected body holds nothing: setting the connected body to none
// detaches the body, which then moves free. The bodies of a joint do not collide with each other
// unless enableCollision is set. Content files give the connected body as a reference
// ("connectedBody": {"object": "path"}); a joint loaded that way is built once the file's references
// are resolved. Code changes it with setConnectedBody, which rebuilds the joint.
//
// A break force or torque (default: unbreakable) parts the joint once the joint's force (torque)
// exceeds it during a step; a limit of 0 parts it at the next step. A parted joint leaves the
// simulation and its component is destroyed. currentForce/currentTorque read what the joint applied
// to its own body in the last step.
#pragma once

#include <limits>

#include "engine/core/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

class btRigidBody;
class btTypedConstraint;
class btTransform;
struct btJointFeedback;

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class RigidBody;

class Joint : public Component {
public:
    static void Describe(TypeInfo<Joint>& t);
    ~Joint() override;

    RigidBody* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(RigidBody* body);
    const Vec3& anchor() const { return anchor_; }
    void setAnchor(const Vec3& a);
    float breakForce() const { return breakForce_; }
    void setBreakForce(float f);
    float breakTorque() const { return breakTorque_; }
    void setBreakTorque(float t);
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool e);

    Vec3 currentForce() const;
    Vec3 currentTorque() const;
    // Built and holding (not detached, not parted).
    bool isActive() const { return constraint_ != nullptr; }

protected:
    Joint() = default;
    Joint(const Joint& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

    // Builds the constraint between the two built bodies; `frameA`/`frameB` are the joint frame's
    // pose in each body's frame.
    virtual btTypedConstraint* BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                               const btTransform& frameB) const = 0;
    // The joint's own frame orientation in the body's local space.
    virtual void JointAxes(Vec3& primary, Vec3& secondary) const;
    void Rebuild();
    btTypedConstraint* constraint() const { return constraint_; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;

    Handle<RigidBody> connectedBody_;
    Vec3 anchor_{};
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    bool enableCollision_ = false;

    // World bookkeeping (never copied).
    btTypedConstraint* constraint_ = nullptr;
    btJointFeedback* feedback_ = nullptr;
    bool queued_ = false;
    bool parted_ = false;
};

}  // namespace eng
