/*
 * Drives the physics world by hand and feeds the registered bodies before and after each step.
 * OnPhysicsStep reverts, simulates and records, in that order; OnUpdate then only blends what was
 * recorded. Bodies are held by handle, so an entry whose body is gone is skipped until Unregister
 * sweeps it out.
 */
#include "avatar/objects/ManagerSimulationPhysics.h"

#include <algorithm>

#include "avatar/objects/RigidbodyInterpolationPhysics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void ManagerSimulationPhysics::Describe(eng::TypeInfo<ManagerSimulationPhysics>& t) {
    t.Field("Interpolators", &ManagerSimulationPhysics::Interpolators);
}

void ManagerSimulationPhysics::OnCreate() {
    Instance = this;
    eng::PhysicsWorld::Get().setAutoSimulation(false);
}

void ManagerSimulationPhysics::OnDestroyed() {
    // A manager already replaced by a newer one must not switch automatic stepping on under its
    // successor, or the world would be stepped twice.
    if (Instance != this) return;
    Instance = nullptr;
    eng::PhysicsWorld::Get().setAutoSimulation(true);
}

void ManagerSimulationPhysics::Register(RigidbodyInterpolationPhysics& body) {
    Interpolators.emplace_back(&body);
}

void ManagerSimulationPhysics::Unregister(const RigidbodyInterpolationPhysics& body) {
    std::erase_if(Interpolators, [&](const auto& h) { return !h || h.get() == &body; });
}

void ManagerSimulationPhysics::OnPhysicsStep() {
    // Index walks: a body never registers inside these loops, but the list may hold gone entries.
    for (size_t i = 0; i < Interpolators.size(); ++i)
        if (auto* b = Interpolators[i].get()) b->RevertTransform();
    eng::PhysicsWorld::Get().Simulate(eng::Time::deltaTime());  // the step length inside a step
    for (size_t i = 0; i < Interpolators.size(); ++i)
        if (auto* b = Interpolators[i].get()) b->UpdateTransform();
}

void ManagerSimulationPhysics::OnUpdate() {
    const eng::TimeState& s = eng::Time::state();
    if (!(s.fixedDeltaTime > 0.0f)) return;
    // With a step of 0.02, a latest step at 1.04 and a time of 1.05, alpha is 0.5: halfway between
    // the two recorded poses.
    const float alpha = static_cast<float>((s.time - s.fixedTime) / s.fixedDeltaTime);
    for (size_t i = 0; i < Interpolators.size(); ++i)
        if (auto* b = Interpolators[i].get()) b->Interpolate(alpha);
}
