// Holds two bodies rigidly together in their relative pose at build time.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class FixedJoint : public Joint {
public:
    static void Describe(TypeInfo<FixedJoint>& t);
    FixedJoint() = default;
    FixedJoint(const FixedJoint&) = default;

protected:
    btTypedConstraint* BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                       const btTransform& frameB) const override;
};

}  // namespace eng
