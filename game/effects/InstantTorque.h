// Gives its object's rigid body a random spin on the first frame: each of x, y and z drawn in
// [-rotationSpeed, rotationSpeed] (kept in `rotation`) is added once to the angular velocity about
// the body's own axes, in radians per second whatever its mass. Without a body it does nothing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class InstantTorque final : public eng::Component {
public:
    float rotationSpeed = 0;
    eng::Vec3 rotation;
    eng::Handle<eng::RigidBody> rb;

    InstantTorque() = default;
    InstantTorque(const InstantTorque& other) : Component(other), rotationSpeed(other.rotationSpeed) {}

    static void Describe(eng::TypeInfo<InstantTorque>& t);

protected:
    void OnFirstFrame() override;
};
