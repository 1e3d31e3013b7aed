// Holds two bodies rigidly together in their relative pose at build time.
#pragma once

#include "engine/physics/Joint.h"

namespace eng {

class FixedJoint : public Joint {
public:
    FixedJoint() = default;
    FixedJoint(const FixedJoint&) = default;

protected:
    btTypedConstraint* BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                       const btTransform& frameB) const override;
};

}  // namespace eng
