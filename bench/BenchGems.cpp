// Gem benchmarks: the registry's spin tick and pickup-window check over thousands of gems with
// trigger colliders spread over a 200 x 200 ground, and the bounded object register's expiry sweep.
// Each line gives the median time per call and the heap allocations per call (counted by the global
// operator new below); all of these should allocate nothing.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/leveling/GemXP.h"
#include "game/leveling/GemXP_Manager.h"

namespace {

using namespace eng;

struct Timing {
    double medianUs = 0;
    double allocationsPerCall = 0;
};

// Times `calls` calls of fn one by one, running `between` untimed after each; the median and the
// allocations made inside the timed calls only.
template <class Fn, class Between>
Timing Measure(int calls, Fn&& fn, Between&& between) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(calls));
    long allocations = 0;
    for (int i = 0; i < calls; ++i) {
        const long before = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        fn(i);
        const auto end = std::chrono::steady_clock::now();
        allocations += bench::Allocations() - before;
        us.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        between();
    }
    std::nth_element(us.begin(), us.begin() + calls / 2, us.end());
    return {us[static_cast<size_t>(calls / 2)], static_cast<double>(allocations) / calls};
}

void BenchGems(int n) {
    Engine engine;
    HeadlessDriver driver(engine, 1.0f / 60.0f);
    Random::SetSeed(7);
    for (int i = 0; i < n; ++i) {
        SceneObject& o = engine.CreateObject("Gem");
        o.transform().setPosition({Random::Range(-100.0f, 100.0f), 0.0f, Random::Range(-100.0f, 100.0f)});
        auto& trigger = o.AddComponent<SphereCollider>(0.5f);
        trigger.setTrigger(true);
        o.AddComponent<GemXP>().collider = &trigger;
    }
    SceneObject& player = engine.CreateObject("Player");
    player.setTag("Player");
    driver.Step(2);  // the gems register on their first frame
    GemXP_Manager::CheckGemsColliders(player.transform());
    driver.Step();

    const Timing rotate = Measure(
        200, [](int) { GemXP_Manager::RotateGems(0.05f); }, [] {});
    // The player walks a circle of radius 40, one unit per check, so triggers switch at the window's
    // edges as in play; a frame runs between checks so that the physics world takes the changes.
    const Timing check = Measure(
        200,
        [&](int i) {
            const float a = static_cast<float>(i) / 40.0f;
            player.transform().setPosition({40.0f * std::cos(a), 0.0f, 40.0f * std::sin(a)});
            GemXP_Manager::CheckGemsColliders(player.transform());
        },
        [&] { driver.Step(); });
    std::printf("gems N=%d rotate_us=%.1f check_us=%.1f allocations=%.2f\n", n, rotate.medianUs,
                check.medianUs, rotate.allocationsPerCall + check.allocationsPerCall);
    bench::KeepAlive(GemXP_Manager::gems.size());
}

// The expiry sweep of a full register, ElementsPerUpdate slots per frame with none running out.
void BenchPoolSweep(int capacity, int perUpdate) {
    Engine engine;
    HeadlessDriver driver(engine, 1.0f / 60.0f);
    auto& pool = engine.CreateObject("Bodies").AddComponent<ObjectLimitPool>();
    pool.Capacity = capacity;
    pool.ElementsPerUpdate = perUpdate;
    driver.Step();
    for (int i = 0; i < capacity; ++i) pool.AddToPool(&engine.CreateObject("Body"), 1e6f);
    driver.Step();
    // A frame of a scene that holds only the register: the sweep is nearly all of its work.
    const Timing sweep = Measure(
        200, [&](int) { driver.Step(); }, [] {});
    std::printf("pool_sweep capacity=%d per_update=%d frame_us=%.2f allocations=%.2f\n", capacity, perUpdate,
                sweep.medianUs, sweep.allocationsPerCall);
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    for (int n : {1000, 5000, 20000}) BenchGems(n);
    BenchPoolSweep(500, 500);
    BenchPoolSweep(5000, 100);
    return 0;
}
