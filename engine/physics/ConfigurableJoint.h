// A joint with every degree of freedom set apart: per-axis linear and angular motion (locked,
// limited, free), limits, spring drives toward a target position and a target rotation.
//
// The joint frame: x along `axis`, y along `secondaryAxis` (made perpendicular), z = x cross y;
// both are in the own body's local space, or in world space at build time when
// configuredInWorldSpace is set. Angular limits are degrees about the joint frame's axes.
// targetRotation is the rotation of the joint frame relative to its build-time orientation that the
// angular drives pull toward (a drive with zero spring does not pull). Changing targetRotation or
// targetPosition takes effect at the next step; other changes call Apply().
#pragma once

#include "engine/core/Quat.h"
#include "engine/physics/Joint.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class JointMotion { Locked, Limited, Free };

struct JointDrive {
    float spring = 0.0f;
    float damper = 0.0f;
    float maximumForce = std::numeric_limits<float>::infinity();
};

class ConfigurableJoint : public Joint {
public:
    static void Describe(TypeInfo<ConfigurableJoint>& t);
    ConfigurableJoint() = default;
    ConfigurableJoint(const ConfigurableJoint&) = default;

    Vec3 axis{1, 0, 0};
    Vec3 secondaryAxis{0, 1, 0};
    bool configuredInWorldSpace = false;

    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0.0f;  // distance from the build-time position, on limited axes
    float lowAngularXLimit = -45.0f, highAngularXLimit = 45.0f;
    float angularYLimit = 45.0f;  // symmetric
    float angularZLimit = 45.0f;  // symmetric

    JointDrive xDrive, yDrive, zDrive;
    JointDrive angularXDrive, angularYZDrive;
    Vec3 targetPosition{};
    Quat targetRotation{};

    void Apply() { Rebuild(); }
    void setTargetRotation(const Quat& q);
    void setTargetPosition(const Vec3& p);

protected:
    btTypedConstraint* BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                       const btTransform& frameB) const override;
    void JointAxes(Vec3& primary, Vec3& secondary) const override;
    void OnPhysicsStep() override;
};

}  // namespace eng
