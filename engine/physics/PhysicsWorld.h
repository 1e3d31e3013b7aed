// The 3D physics world of the engine: one per engine, holding the bodies and colliders of the
// loaded scenes (a scene's objects leave it when the scene unloads). Wraps Bullet in one place.
//
// Stepping: with automatic simulation on (the default) the engine steps the world once per fixed
// physics step, after the components' physics-step calls. With it off, the world only moves when
// code calls Simulate(step), typically from a component's physics-step call; events are raised by
// manual steps too. Structural changes (new bodies and colliders, changed shapes and settings) are
// applied at the start of the next step or query; poses written to transforms are read at the
// start of each step, and queries see the poses of the last step (SyncTransforms reads them now).
//
// Events, raised inside each step right after the simulation, once per touching pair:
//   1. trigger enter and stay, in Bullet's pair order; 2. trigger exit;
//   3. collision enter and stay, in Bullet's pair order; 4. collision exit.
// Each pair event goes to the first collider's object, then its body's object (when that is
// another object), then the same for the second collider. Collision events need a dynamic body on
// one side; trigger events need a body (kinematic will do) on one side and reach both sides.
// A collider that is disabled or destroyed (or whose body is) while touching ends its touches
// silently: neither side gets an exit. Re-enabled, it starts new touches with enter events.
// Events are only produced for pairs where one side's objects carry a component other than the
// physics components themselves (a crowd of bare bodies costs no event work).
//
// Queries take a layer mask, a maximum distance and a trigger option. Disabled colliders are never
// hit. Layers 0-31 meet according to a symmetric layer matrix (all pairs by default).
// Determinism: the same scene built in the same order with the same inputs gives the same poses.
// Not thread-safe; the world is stepped on the calling thread.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class Collider;
class RigidBody;
class Joint;

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    // Sequential-impulse solver passes per step; 4 is plenty for crowds.
    int solverIterations = 10;
    // Positional correction kept apart from velocities (steadier stacks, slower).
    bool splitImpulse = true;
    // Let the broadphase find new pairs in one pass per step instead of on every move: cheaper
    // for thousands of moving bodies.
    bool deferredBroadphase = false;
    // What casts with TriggerOption::UseGlobal do with triggers.
    bool queriesHitTriggers = true;
    // Pickup layers: static triggers (colliders without a body) on these layers stay out of the
    // broadphase. Each step they are matched against the bodies whose layers collide with theirs,
    // and queries test them one by one. Meant for many small triggers that few bodies can touch
    // (gems only the player collects): thousands of them then cost nothing to a crowd moving over
    // them. Events and query results are the same as for any other trigger.
    LayerMask pickupLayers{};
    // Crowd layers: dynamic bodies of one sphere or upright capsule on these layers do not touch each
    // other through Bullet contacts but through a light separation pass before each step: overlaps
    // in the ground plane are pushed apart and approaching speeds removed (frictionless, inelastic,
    // by mass), with no contact events between two of them. Everything else meets them as usual.
    // Meant for hordes of upright characters: a packed crowd of thousands costs a fraction of a
    // contact per touching pair. See CrowdSeparation.h for who counts as a member.
    LayerMask crowdLayers{};
    bool autoSimulation = true;
};

class PhysicsWorld final : public EngineSystem {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    // Every layer but the ignore-ray-cast one.
    static constexpr LayerMask kDefaultRaycastLayers = LayerMask(~(1u << kIgnoreRaycastLayer));
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current engine's world, added to the engine on first use.
    static PhysicsWorld& Get();

    const PhysicsSettings& settings() const { return settings_; }
    void setGravity(const Vec3& g);
    const Vec3& gravity() const { return settings_.gravity; }
    void setSolverIterations(int n);
    void setSplitImpulse(bool on);
    void setDeferredBroadphase(bool on);
    void setQueriesHitTriggers(bool on) { settings_.queriesHitTriggers = on; }
    void setPickupLayers(LayerMask layers);
    void setCrowdLayers(LayerMask layers);
    // Pairs of crowd bodies the separation found overlapping in the last step.
    size_t crowdPairCount() const;
    bool autoSimulation() const { return settings_.autoSimulation; }
    void setAutoSimulation(bool on) { settings_.autoSimulation = on; }

    // Advances the world by `step` seconds now and raises the step's events. Refused (one log
    // line) from inside an event delivery.
    void Simulate(float step);
    // Teleports bodies and colliders whose transforms were written since the last step.
    void SyncTransforms();

    // Layer matrix, symmetric.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;

    // ---- queries ----
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      LayerMask mask = kDefaultRaycastLayers,
                                      TriggerOption triggers = TriggerOption::UseGlobal);
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                      TriggerOption triggers = TriggerOption::UseGlobal) {
        return Raycast(Ray(origin, direction), maxDistance, mask, triggers);
    }
    // Every hit along the ray, in no particular order; fills `out` (cleared first), returns the count.
    int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = kInfinity,
                   LayerMask mask = kDefaultRaycastLayers, TriggerOption triggers = TriggerOption::UseGlobal);
    // A sphere swept along the ray. A collider the sphere already overlaps at the start is hit at
    // distance 0 when the sweep moves into it; sweeping out of or along it does not report it (test
    // the start with OverlapSphere when that matters).
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kInfinity,
                                         LayerMask mask = kDefaultRaycastLayers,
                                         TriggerOption triggers = TriggerOption::UseGlobal);
    int SphereCastAll(const Ray& ray, float radius, std::vector<RaycastHit>& out,
                      float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                      TriggerOption triggers = TriggerOption::UseGlobal);
    // Colliders overlapping a sphere or a box (half extents, world rotation); fills `out`.
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                      LayerMask mask = LayerMask::All(), TriggerOption triggers = TriggerOption::UseGlobal);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                   std::vector<Collider*>& out, LayerMask mask = LayerMask::All(),
                   TriggerOption triggers = TriggerOption::UseGlobal);
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask = kDefaultRaycastLayers,
                     TriggerOption triggers = TriggerOption::UseGlobal);

    // Counts for tests and tools.
    int bodyCount();
    int collisionObjectCount();
    uint64_t stepCount() const { return stepCount_; }

    // EngineSystem
    void OnPhysicsSimulate(float step) override;
    void OnSceneUnloading(Scene& scene) override;

    struct Impl;

private:
    friend class Collider;
    friend class RigidBody;
    friend class Joint;
    friend Impl* CurrentWorldImpl();

    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
    uint64_t stepCount_ = 0;
};

}  // namespace eng
