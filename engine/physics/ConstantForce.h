// Pushes the rigid body on the same object every physics step with a constant force and torque
// (world axes) plus a relative force and torque (the body's own axes). Game code reads and writes
// the vectors at any time, e.g. to switch the direction of gravity for one body.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class ConstantForce : public Component {
public:
    static void Describe(TypeInfo<ConstantForce>& t);
    ConstantForce() = default;
    ConstantForce(const ConstantForce&) = default;

    Vec3 force{};
    Vec3 relativeForce{};
    Vec3 torque{};
    Vec3 relativeTorque{};

protected:
    void OnPhysicsStep() override;
};

}  // namespace eng
