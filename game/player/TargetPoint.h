// Keeps its object at a world-space offset from a target, every frame (ordinary update, so it may
// see the target's position from before or after the target moved in that frame).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class TargetPoint final : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    eng::Vec3 offset;

    static void Describe(eng::TypeInfo<TargetPoint>& t);

protected:
    void OnUpdate() override;
};
