// Steps every enabled particle system of the current engine once per fixed physics step, and holds
// the world query their collision modules use. Add it once with ParticleSimulation::Install(engine);
// systems added before the physics system simulate before it within a step.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/fx/ParticleCollisionQuery.h"
#include "engine/scene/EngineSystem.h"

namespace eng {

class Engine;
class ParticleSystem;

class ParticleSimulation final : public EngineSystem {
public:
    static ParticleSimulation& Install(Engine& engine);

    // The segment cast particles collide through; without one, particles pass through everything.
    void setCollisionQuery(ParticleCollisionQuery query) { query_ = std::move(query); }
    const ParticleCollisionQuery& collisionQuery() const { return query_; }

    void OnPhysicsSimulate(float step) override;

private:
    ParticleCollisionQuery query_;
    std::vector<ParticleSystem*> snapshot_;
    std::vector<Handle<ParticleSystem>> handles_;
};

}  // namespace eng
