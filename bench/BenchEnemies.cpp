// The enemy crowd against the physics-only crowd: N enemies (capsule bodies in the cheap crowd form:
// height frozen, no ground contact, 4 solver iterations, no split impulse, deferred pair search) with
// an EnemyController and a HealthController each, in the default mode, chasing a standing player on a
// flat ground, with N/2 gems (a GemXP and a trigger sphere) lying around and the run manager driving
// the gem ticks. The physics-only crowd is the same bodies pushed toward the same point by one
// physics-step driver. Both run headless at fixed 1/60 s frames, one after the other.
// Prints, per N, "enemies N=<n> ms_per_frame=<median> raw_crowd_ms=<median> allocations_per_frame=<mean>"
// (heap allocations during the enemy crowd's measured frames).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/EngineCrowd.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Engine.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/GemXP.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

using namespace eng;
using bench::CheapCrowdWorld;
using bench::CrowdBody;
using bench::GridPosition;
using bench::Median;
using bench::TimeMs;

namespace {

constexpr float kStep = bench::kCrowdStep;
constexpr int kWarmup = 40;  // past the first gem check (0.5 s)
constexpr int kMeasured = 60;
constexpr float kPush = bench::kCrowdPush;
constexpr int kGroundLayer = 9;
constexpr int kLootLayer = 11;  // gems: touched by the player only
constexpr int kEnemyLayer = 12;
const Vec3 kTarget = bench::kCrowdTarget;

// Steps a scene kWarmup times untimed, then kMeasured times; the median in milliseconds. One engine
// is current at a time, so the two scenes of a size are measured one after the other.
double MedianFrameMs(const std::function<void()>& step, double* allocationsPerFrame = nullptr) {
    for (int i = 0; i < kWarmup; ++i) step();
    std::vector<double> t;
    t.reserve(kMeasured);
    const long before = bench::Allocations();
    for (int i = 0; i < kMeasured; ++i) t.push_back(TimeMs(step));
    if (allocationsPerFrame)
        *allocationsPerFrame = static_cast<double>(bench::Allocations() - before) / kMeasured;
    return Median(t);
}

struct EnemyCrowd {
    Engine engine;
    explicit EnemyCrowd(int n) {
        engine.time().fixedDeltaTime = kStep;
        CheapCrowdWorld();
        PhysicsWorld::Get().SetLayerCollision(kLootLayer, kEnemyLayer, false);
        PhysicsWorld::Get().SetLayerCollision(kLootLayer, kLootLayer, false);
        PhysicsWorld::Get().SetLayerCollision(kLootLayer, kGroundLayer, false);
        auto& ground = engine.CreateObject("Ground");
        ground.setLayer(kGroundLayer);
        ground.AddComponent<PlaneCollider>();

        auto& p = engine.CreateObject("Player");
        p.transform().setPosition(kTarget);
        auto& player = p.AddComponent<PlayerController>();
        player.healthController = &p.AddComponent<HealthController>();

        auto& run = engine.CreateObject("Run").AddComponent<LevelManager>();
        run.player = &player;
        run.terrainLayerMask = LayerMask::Of(kGroundLayer);

        for (int i = 0; i < n / 2; ++i) {
            SceneObject& g = engine.CreateObject("Gem");
            Vec3 at = GridPosition(i, n / 2, 1.7f);
            g.transform().setPosition({at.x + 0.4f, 0.3f, at.z + 0.4f});
            g.setLayer(kLootLayer);
            auto& trigger = g.AddComponent<SphereCollider>(0.3f);
            trigger.setTrigger(true);
            g.AddComponent<GemXP>().collider = &trigger;
        }
        for (int i = 0; i < n; ++i) {
            SceneObject& o = engine.CreateObject("Enemy");
            o.setLayer(kEnemyLayer);
            o.transform().setPosition(GridPosition(i, n, 1.2f));
            RigidBody& body = CrowdBody(o);
            auto& enemy = o.AddComponent<EnemyController>();
            enemy.rigidbody = &body;
            enemy.speed = kPush / kStep;  // the same push as the physics-only crowd
            enemy.healthController = &o.AddComponent<HealthController>();
        }
    }
    void Step() { engine.Frame(kStep); }
};

}  // namespace

int main() {
    // The run manager loads and saves the player's record: keep it out of the user's data.
    const auto data =
        std::filesystem::temp_directory_path() / ("arena-bench-enemies-" + std::to_string(::getpid()));
    DataFolder::SetOverride(data);
    PreferenceStore::ReopenShared();
    for (int n : {1000, 2000, 5000}) {
        double enemyMs = 0, crowdMs = 0, allocations = 0;
        {
            EnemyCrowd e(n);
            enemyMs = MedianFrameMs([&] { e.Step(); }, &allocations);
        }
        {
            bench::EngineCrowd3D c(n);
            crowdMs = MedianFrameMs([&] { c.Step(); });
        }
        std::printf("enemies N=%d ms_per_frame=%.3f raw_crowd_ms=%.3f allocations_per_frame=%.2f\n", n,
                    enemyMs, crowdMs, allocations);
        std::fflush(stdout);
    }
    DataFolder::SetOverride({});
    std::filesystem::remove_all(data);
    return 0;
}
