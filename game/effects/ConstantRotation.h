// Keeps its object at a fixed world orientation, whatever its parent does: every frame the rotation
// is set to the Euler angles EulerAngles (degrees). It does not spin.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class ConstantRotation final : public eng::Component {
public:
    eng::Vec3 EulerAngles;

    ConstantRotation() = default;
    ConstantRotation(const ConstantRotation&) = default;

    static void Describe(eng::TypeInfo<ConstantRotation>& t);

protected:
    void OnUpdate() override;
};
