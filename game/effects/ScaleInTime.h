// Grows (or shrinks) its object to a size: every frame the local scale moves toward TargetScale by
// at most Speed x frame time (a distance between scale vectors), never past it.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class ScaleInTime final : public eng::Component {
public:
    eng::Vec3 TargetScale;
    float Speed = 0;

    ScaleInTime() = default;
    ScaleInTime(const ScaleInTime&) = default;

    static void Describe(eng::TypeInfo<ScaleInTime>& t);

protected:
    void OnUpdate() override;
};
