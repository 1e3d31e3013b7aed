// The physics crowd the benchmarks share: N upright capsules in the cheap crowd form (height frozen,
// no ground contact, 4 solver iterations, no split impulse, deferred pair search) on a grid, pushed
// toward one point every physics step by a driver component. The physics sweep times it against the
// raw libraries; the enemy benchmark times the game's enemies against it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace bench {

inline constexpr float kCrowdStep = 1.0f / 60.0f;
inline constexpr float kCrowdPush = 20.0f;  // newtons toward the target, per body of 1 kg
inline const eng::Vec3 kCrowdTarget{3, 1, 2};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double TimeMs(const std::function<void()>& step) {
    auto a = std::chrono::steady_clock::now();
    step();
    auto b = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(b - a).count();
}

inline eng::Vec3 GridPosition(int i, int n, float spacing) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float half = 0.5f * spacing * static_cast<float>(side - 1);
    return {static_cast<float>(i % side) * spacing - half, 1.0f,
            static_cast<float>(i / side) * spacing - half};
}

// The current engine's world in the cheap crowd settings.
inline void CheapCrowdWorld() {
    eng::PhysicsWorld& world = eng::PhysicsWorld::Get();
    world.setSolverIterations(4);
    world.setSplitImpulse(false);
    world.setDeferredBroadphase(true);
}

// A crowd member's capsule and body on `o`.
inline eng::RigidBody& CrowdBody(eng::SceneObject& o) {
    o.AddComponent<eng::CapsuleCollider>(0.5f, 2.0f);
    auto& b = o.AddComponent<eng::RigidBody>();
    b.setConstraints(eng::kFreezePositionY | eng::kFreezeRotation);
    b.setUseGravity(false);
    b.setIgnoreStaticColliders(true);
    return b;
}

// Pushes every body of the crowd toward the target in each physics step.
class CrowdDriver : public eng::Component {
public:
    std::vector<eng::RigidBody*> bodies;
    eng::Vec3 target = kCrowdTarget;

protected:
    void OnPhysicsStep() override {
        for (eng::RigidBody* b : bodies) {
            eng::Vec3 d = target - b->position();
            d.y = 0;
            b->AddForce(d.normalized() * kCrowdPush);
        }
    }
};

// The physics-only crowd on the engine.
struct EngineCrowd3D {
    eng::Engine engine;
    explicit EngineCrowd3D(int n) {
        engine.time().fixedDeltaTime = kCrowdStep;
        CheapCrowdWorld();
        engine.CreateObject("Ground").AddComponent<eng::PlaneCollider>();
        auto& driver = engine.CreateObject("Driver").AddComponent<CrowdDriver>();
        driver.bodies.reserve(n);
        for (int i = 0; i < n; ++i) {
            eng::SceneObject& o = engine.CreateObject("Enemy");
            o.transform().setPosition(GridPosition(i, n, 1.2f));
            driver.bodies.push_back(&CrowdBody(o));
        }
    }
    void Step() { engine.Frame(kCrowdStep); }
};

}  // namespace bench
