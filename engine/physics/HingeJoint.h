// A hinge about `axis` (own body's local space) through the anchor, with optional angle limits
// (degrees, relative to the build-time pose) and an optional motor.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class HingeJoint : public Joint {
public:
    static void Describe(TypeInfo<HingeJoint>& t);
    HingeJoint() = default;
    HingeJoint(const HingeJoint&) = default;

    Vec3 axis{1, 0, 0};
    bool useLimits = false;
    float minAngle = -45.0f;
    float maxAngle = 45.0f;
    bool useMotor = false;
    float motorTargetVelocity = 0.0f;  // degrees per second
    float motorForce = 0.0f;
    // Applies changed designer values.
    void Apply() { Rebuild(); }

protected:
    btTypedConstraint* BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                       const btTransform& frameB) const override;
    void JointAxes(Vec3& primary, Vec3& secondary) const override;
};

}  // namespace eng
