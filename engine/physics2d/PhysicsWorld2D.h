// The 2D physics world (x-y plane): one per engine, holding the 2D bodies and colliders of the
// loaded scenes. Wraps Box2D in one place.
//
// Stepped once per fixed physics step after the components' physics-step calls (the same step as
// the 3D world), unless automatic simulation is off; Simulate(step) steps it by hand. Transform
// writes teleport bodies before the next step (x, y and the turn about z; z is left alone);
// simulated poses are written back after each step.
// Events: contact enter and exit, raised after the step, enters before exits, each to the first
// collider's object (and its body's object when that is another), then to the second's. Sensor
// (trigger) colliders report nothing. A collider disabled or destroyed while touching ends its
// touches silently, as in 3D.
#pragma once

#include <memory>

#include "engine/core/Vec2.h"
#include "engine/scene/EngineSystem.h"

namespace eng {

class PhysicsWorld2D final : public EngineSystem {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The current engine's 2D world, added on first use.
    static PhysicsWorld2D& Get();

    Vec2 gravity() const;
    void setGravity(const Vec2& g);
    bool autoSimulation() const { return autoSimulation_; }
    void setAutoSimulation(bool on) { autoSimulation_ = on; }
    void setIterations(int velocity, int position);
    void Simulate(float step);
    int bodyCount();

    void OnPhysicsSimulate(float step) override;

    struct Impl;

private:
    friend Impl* CurrentWorld2D();
    friend class RigidBody2D;
    friend class Collider2D;
    std::unique_ptr<Impl> impl_;
    bool autoSimulation_ = true;
};

}  // namespace eng
