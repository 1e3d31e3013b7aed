// A collision sensor fed by the hits of the particle system on its object: every particle hit on a
// collider calls the enter callbacks with a fresh record (the collider and the hit point; normal and
// distance stay zero). Particle hits are instants: nothing is tracked in Collisions and no exit is
// ever called. Hits on something that is not a physics collider are not reported.
#pragma once

#include <vector>

#include "avatar/objects/ObjectCollisionPhysics.h"
#include "engine/fx/ParticleSystem.h"

class ObjectParticlePhysics final : public ObjectCollisionPhysics {
public:
    eng::Handle<eng::ParticleSystem> particle;  // the system on the same object, taken on the first frame

    ObjectParticlePhysics() = default;
    ObjectParticlePhysics(const ObjectParticlePhysics& other)
        : ObjectCollisionPhysics(other), particle(other.particle) {}

    static void Describe(eng::TypeInfo<ObjectParticlePhysics>& t);

protected:
    void OnFirstFrame() override;
    void OnParticleCollision(eng::SceneObject& other) override;

private:
    // Scratch list of one callback's hits (they carry colliders valid only during the step), made
    // once and reused.
    std::vector<eng::ParticleCollisionEvent> collisionEvents;
};
