#include "engine/fx/ParticleSimulation.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/PhysicsParticleQuery.h"
#include "engine/scene/Engine.h"

namespace eng {

ParticleSimulation& ParticleSimulation::Install(Engine& engine) {
    if (auto* s = engine.GetSystem<ParticleSimulation>()) return *s;
    // Particles collide with the physics world unless a test or tool installs another query.
    auto& sim = engine.AddSystem<ParticleSimulation>();
    sim.setCollisionQuery(PhysicsParticleQuery());
    return sim;
}

void ParticleSimulation::OnPhysicsSimulate(float step) {
    // Collision listeners may create, disable or destroy systems: walk handles to a copy of the list.
    EnabledList<ParticleSystem>::Snapshot(snapshot_);
    handles_.assign(snapshot_.begin(), snapshot_.end());
    const ParticleCollisionQuery* q = query_ ? &query_ : nullptr;
    for (Handle<ParticleSystem>& h : handles_) {
        ParticleSystem* ps = h.get();
        if (!ps || !ps->isActiveAndEnabled() || ps->isBeingDestroyed()) continue;
        ps->Simulate(step, q);
    }
}

}  // namespace eng
