// Switches a vehicle's particles by its speed: while the cart's currentMovingModifier is below
// StopAtLow the emission is off (switched once), otherwise it is on. Without a vehicle or a particle
// system it does nothing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "game/vehicles/CarMoveController.h"

namespace eng {
template <class T>
class TypeInfo;
}

class StopParticlesAtSpeed final : public eng::Component {
public:
    float StopAtLow = 0.3f;
    eng::Handle<eng::ParticleSystem> System;
    eng::Handle<CarMoveController> car;
    eng::EmissionModule* emission = nullptr;  // the system's emission switch, taken on the first frame
    bool stopped = false;

    StopParticlesAtSpeed() = default;
    StopParticlesAtSpeed(const StopParticlesAtSpeed& other)
        : Component(other), StopAtLow(other.StopAtLow), System(other.System), car(other.car) {}

    static void Describe(eng::TypeInfo<StopParticlesAtSpeed>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
};
