// A particle system: emits particles from a shape, moves them each physics step, collides them with
// the world and tells its object which objects they hit.
//
// Clock and emission: Play() starts the system's clock at 0 and emission (rate over time plus the
// bursts of each loop of `duration` seconds). A looping system starts a new loop when the clock
// reaches its duration; one that does not loop stops emitting there. Stop() stops emitting at once
// and lets live particles finish their lives (Stop(true) also clears them); Clear() removes live
// particles only. isPlaying() reads whether the clock runs; isAlive() also counts live particles.
// When a played system has stopped and its last particle is gone, the stop action runs once
// (disable or destroy the system's object). playOnCreate plays the system at its creation.
//
// Simulation runs in ParticleSimulation (ParticleSimulation.h), once per fixed physics step with the
// step's length, so it stands still while the game is paused. Per step: emission, then each particle
// is aged, pulled by gravity (gravityModifier x 9.81 downward in world space), steered by homing,
// moved, and, with the collision module on, cast from its old to its new position against the world.
// After the step, each object hit gets one ComponentEvents::ParticleCollision(system's object,
// other) call, in the order first hit; during such a call GetCollisionEvents(other, list) reads that
// step's hits on `other` (one event per particle hit). Events stay readable until the next step.
//
// Code may read and write live particles through particles() (positions and velocities in the
// simulation space; setting remainingLifetime to 0 kills one at the next step). Random draws come
// from the system's own source, seeded at Play from randomSeed (0: from the global source).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/fx/ParticleCollisionQuery.h"
#include "engine/fx/ParticleModules.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class ParticleSystem final : public Component {
public:
    static void Describe(TypeInfo<ParticleSystem>& t);
    static constexpr float kGravity = 9.81f;

    // Main settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnCreate = true;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    ColorRange startColor;
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    ParticleStopAction stopAction = ParticleStopAction::None;
    int maxParticles = 1000;
    uint32_t randomSeed = 0;

    EmissionModule emission;
    ShapeModule shape;
    CollisionModule collision;
    HomingModule homing;
    SizeOverLifetime sizeOverLifetime;
    ColorOverLifetime colorOverLifetime;

    // The billboard look, for the renderer.
    std::shared_ptr<Material> material;

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    void Play();
    void Stop(bool clearParticles = false);
    void Clear();
    // Emits `count` particles now (whether or not the system plays).
    void Emit(int count);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emission.enabled; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    std::vector<Particle>& particles() { return particles_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Copies of the live particles / replaces them (at most maxParticles are kept).
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(const std::vector<Particle>& in);

    // A particle's world position, size and colour now.
    Vec3 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    // This step's hits on `other` (cleared and filled); returns their count.
    int GetCollisionEvents(const SceneObject& other, std::vector<ParticleCollisionEvent>& out) const;
    // Objects hit in the last step, in the order first hit.
    const std::vector<Handle<SceneObject>>& collidedObjects() const { return hitObjects_; }

    // One simulation step of dt seconds (the ParticleSimulation calls this).
    void Simulate(float dt, const ParticleCollisionQuery* query);

protected:
    void OnCreate() override;
    void OnEnable() override { EnabledList<ParticleSystem>::Add(this, listed_); }
    void OnDisable() override { EnabledList<ParticleSystem>::Remove(listed_); }

private:
    struct Hit {
        const SceneObject* other;
        ParticleCollisionEvent event;
    };

    void RunEmission(float dt);
    void FireBursts();
    void Spawn(int count);
    void Move(float dt, const ParticleCollisionQuery* query);
    void Deliver();

    std::vector<Particle> particles_;
    std::vector<int> burstCycles_;  // cycles fired in the current loop, per burst
    std::vector<Hit> hits_;
    std::vector<Handle<SceneObject>> hitObjects_;
    RandomSource rng_;
    float time_ = 0;
    double rateAccumulator_ = 0;
    bool playing_ = false;
    bool played_ = false;  // played since the stop action last ran
    EnabledList<ParticleSystem>::Slot listed_;
};

}  // namespace eng
