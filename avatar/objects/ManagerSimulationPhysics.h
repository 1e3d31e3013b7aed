// The scene's physics clock: it switches the physics world's automatic stepping off and steps the
// world itself, once per fixed physics step, so that chosen bodies (RigidbodyInterpolationPhysics)
// can be shown smoothed between steps.
//
// Each physics step: every registered body goes back to its last simulated pose, the world advances
// by the step, and every body records the new pose. Each frame: every body shows the pose between its
// last two simulated ones by the fraction of a step that has passed since the latest step (clamped,
// no extrapolation), so the display trails the simulation by up to one step.
//
// It becomes Instance at creation. It runs its physics step after the other components' ones (as the
// automatic stepping would). Automatic stepping is a setting of the world, not of the scene: when the
// manager that is still Instance is destroyed (also at a scene switch), it switches automatic stepping
// back on, so that scenes without a manager keep their physics.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class RigidbodyInterpolationPhysics;

class ManagerSimulationPhysics final : public eng::Component {
public:
    static constexpr int ExecutionOrder = 10000;  // steps after the other physics-step calls

    static inline eng::Handle<ManagerSimulationPhysics> Instance;
    std::vector<eng::Handle<RigidbodyInterpolationPhysics>> Interpolators;

    ManagerSimulationPhysics() = default;
    // Designer state only: a copy starts with no registered bodies.
    ManagerSimulationPhysics(const ManagerSimulationPhysics& other) : Component(other) {}

    void Register(RigidbodyInterpolationPhysics& body);
    void Unregister(const RigidbodyInterpolationPhysics& body);

    static void Describe(eng::TypeInfo<ManagerSimulationPhysics>& t);

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;
    void OnDestroyed() override;
};
