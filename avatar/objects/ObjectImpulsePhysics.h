// A launch pad: a body whose collider enters this object's trigger gets the velocity Direction
// (normalised, in this object's local axes) x Power, replacing the velocity it had. Colliders
// without a body are left alone.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ObjectImpulsePhysics final : public eng::Component {
public:
    eng::Vec3 Direction{0, 1, 0};
    float Power = 0;

    static void Describe(eng::TypeInfo<ObjectImpulsePhysics>& t);

protected:
    void OnTriggerEnter(eng::Collider& other) override;
};
