// Game benchmarks: a frame of the arena run with the finger on the joystick (the player walking and
// turning, the camera following, the HUD counting, the first waves coming and dying), headless.
// Reports the time per frame and the heap allocations per frame. The HUD, the joystick, the player,
// the enemies' step and the gem ticks allocate nothing; what is counted comes from new objects: each
// spawned enemy and each drop is a fresh object tree (about 0.1 per frame with the waves switched off).
// Then the horde: the run held at 500, 1,000, 2,000, 5,000 and 10,000 live enemies
// ("game N=... sim_ms_per_frame=..."), and the 2,000 with the gore effects against without them
// ("game_gore N=... ratio=...").
#include <time.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "bench/AllocationCounter.h"
#include "bench/BenchUtil.h"
#include "engine/anim/Dismemberment.h"
#include "engine/core/Log.h"
#include "engine/core/Parallel.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaAutopilot.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/effects/BloodPoolOnDeath.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/effects/RendererDamageEffect.h"
#include "game/enemies/BaseSpawner.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/SpawnersManager.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/LevelingManager.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

namespace {

using namespace eng;

// CPU time of the calling thread: what the main thread itself spent, without the time it waited.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The run scene loaded headless in `engine`, as the program does; false when it cannot be loaded.
bool LoadRun(Engine& engine) {
    Screen::SetSize(1280, 720);
    engine.AddSystem<Input>();
    engine.AddSystem<UiSystem>();
    RegisterGameTypes();
    std::string error;
    return arena::RegisterGameScenes(engine, error) && engine.LoadSceneNow(arena::kArenaScene);
}

void BenchArenaFrame() {
    Engine engine;
    if (!LoadRun(engine)) {
        std::printf("game_arena_frame error=cannot_load\n");
        return;
    }
    HeadlessDriver driver(engine, 1.0f / 60.0f);
    driver.Step(30);
    {
        const long idleBefore = bench::Allocations();
        const double idle = bench::BestNanos(1, 300, [&] { driver.Step(); });
        std::printf("game_arena_idle_frame us_per_frame=%.1f allocations_per_frame=%.2f\n", idle / 1000.0,
                    static_cast<double>(bench::Allocations() - idleBefore) / 300);
    }
    for (int i = 0; i < 60; ++i) {  // the bot puts its finger down and starts dragging
        arena::PlayArena(engine);
        driver.Step();
    }
    const long before = bench::Allocations();
    const int frames = 600;
    const double ns = bench::BestNanos(1, frames, [&] {
        arena::PlayArena(engine);
        driver.Step();
    });
    const double perFrame = static_cast<double>(bench::Allocations() - before) / frames;
    const bool walking = LevelManager::Instance && LevelManager::Instance->player &&
                         LevelManager::Instance->player->moveForward;
    std::printf("game_arena_frame us_per_frame=%.1f allocations_per_frame=%.2f walking=%d\n", ns / 1000.0,
                perFrame, walking ? 1 : 0);
}

struct HordeRun {
    std::vector<double> ms, cpu;  // per frame: the engine step, and the main thread's CPU time in it
    int weapons = 0, kills = 0;
    const char* error = nullptr;
};

// The run scene held at `live` enemies around a player that cannot die, carrying the first three
// weapons of the catalogue, with the bot at the joystick, from random seed `seed`. The timetable is
// switched off; enemies that die are replaced on a ring outside the view, so the count stays at
// `live`. Times 600 frames of the engine step (simulation only, nothing is drawn) after 240 to warm
// up; BENCH_FRAMES=N and BENCH_WARMUP=N change the two counts. Under callgrind
// (--instr-atstart=no) only the timed steps are instrumented, so instructions per frame are counted
// without the warm-up's cost. Without gore, each enemy loses its flash, death pool, ragdoll and
// dismemberment before its first frame.
void StripGore(Engine& engine, SceneObject& enemy) {
    if (auto* c = enemy.GetComponent<RendererDamageEffect>()) engine.Destroy(c);
    if (auto* c = enemy.GetComponent<BloodPoolOnDeath>()) engine.Destroy(c);
    if (auto* c = enemy.GetComponent<Dismemberment>()) engine.Destroy(c);
    if (auto* c = enemy.GetComponent<RagdollOnDeath>()) engine.Destroy(c);
}

HordeRun RunHorde(int live, uint64_t seed, bool gore = true) {
    const auto count = [](const char* name, int fallback) {
        const char* v = std::getenv(name);
        return v != nullptr && std::atoi(v) > 0 ? std::atoi(v) : fallback;
    };
    const int timedFrames = count("BENCH_FRAMES", 600);
    const int warmupFrames = count("BENCH_WARMUP", 240);
    HordeRun out;
    Random::SetSeed(seed);
    Engine engine;
    if (!LoadRun(engine)) {
        out.error = "cannot_load";
        return out;
    }
    HeadlessDriver driver(engine, 1.0f / 60.0f);
    driver.Step(2);
    std::vector<TemplateRef> kinds;
    for (SpawnersManager* timetable : engine.FindAll<SpawnersManager>(true)) {
        for (const auto& entry : timetable->Entries) {
            const SceneObject* spawner = entry.SpawnerObject.get();
            const BaseSpawner* s = spawner != nullptr ? spawner->GetComponent<BaseSpawner>() : nullptr;
            if (s == nullptr) continue;
            // The horde is the common enemies; the stage's bosses arrive one at a time.
            for (const TemplateRef& t : s->SpawnedPrefabs)
                if (t && t->root().GetComponent<BossController>() == nullptr &&
                    std::find(kinds.begin(), kinds.end(), t) == kinds.end())
                    kinds.push_back(t);
        }
        timetable->object().SetActive(false);
    }
    LevelManager* run = LevelManager::Instance.get();
    PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    LevelingCharacter* loadout =
        player != nullptr ? player->object().GetComponent<LevelingCharacter>() : nullptr;
    const LevelingManager* leveling = LevelingManager::Instance();
    if (kinds.empty() || player == nullptr || loadout == nullptr || leveling == nullptr ||
        !leveling->LevelingData) {
        out.error = "scene_without_enemies_player_or_catalogue";
        return out;
    }
    if (HealthController* hp = player->healthController.get()) hp->MaxHP = hp->currentHP = 1e9f;
    int weapons = 0;
    for (const CharacterItem& item : leveling->LevelingData->Weapons)
        if (weapons < 3 && loadout->GiveWeapon(item.Name)) ++weapons;

    RandomSource rng(7);
    const auto topUp = [&](float near, float far) {
        const Vec3 p = player->transform().position();
        for (size_t n = EnemyController::enemies.size(); n < static_cast<size_t>(live); ++n) {
            const float a = rng.Range(0.0f, 6.2831853f);
            const float r = rng.Range(near, far);
            const TemplateRef& kind = kinds[n % kinds.size()];
            SceneObject* e =
                engine.Instantiate(*kind, Vec3{p.x + std::cos(a) * r, 0.1f, p.z + std::sin(a) * r}, Quat{});
            if (e != nullptr && !gore) StripGore(engine, *e);
        }
    };
    topUp(6, 30);
    for (int i = 0; i < warmupFrames; ++i) {  // the crowd closes in and the weapons start working
        arena::PlayArena(engine);
        driver.Step();
        topUp(24, 34);
    }
    std::vector<double>& ms = out.ms;
    std::vector<double>& cpu = out.cpu;
    ms.reserve(timedFrames);
    cpu.reserve(timedFrames);
    while (ms.size() < static_cast<size_t>(timedFrames)) {
        arena::PlayArena(engine);
        topUp(24, 34);
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        CALLGRIND_START_INSTRUMENTATION;
        driver.Step();
        CALLGRIND_STOP_INSTRUMENTATION;
        const double c1 = ThreadCpuMs();
        const auto t1 = std::chrono::steady_clock::now();
        if (Time::timeScale() > 0) {
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            cpu.push_back(c1 - c0);
        }
    }
    out.weapons = weapons;
    out.kills = run->playerData ? run->playerData->RunKills() : 0;
    return out;
}

// Where the bot leads the player, whether the horde corners it or it slips away, changes from seed to
// seed, and the cost of a frame with it: the frames of several seeded runs are pooled. BENCH_SEED=S
// runs only seed S.
void BenchHorde(int live) {
    std::vector<uint64_t> seeds{1, 2, 3};
    if (const char* only = std::getenv("BENCH_SEED")) seeds = {std::strtoull(only, nullptr, 10)};
    std::vector<double> ms, cpu;
    std::string kills;
    int weapons = 0;
    for (uint64_t seed : seeds) {
        HordeRun r = RunHorde(live, seed);
        if (r.error) {
            std::printf("game N=%d error=%s\n", live, r.error);
            return;
        }
        ms.insert(ms.end(), r.ms.begin(), r.ms.end());
        cpu.insert(cpu.end(), r.cpu.begin(), r.cpu.end());
        weapons = r.weapons;
        kills.append(kills.empty() ? "" : "/").append(std::to_string(r.kills));
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf(
        "game N=%d sim_ms_per_frame=%.2f p99=%.2f main_thread_cpu_ms=%.2f weapons=%d seeds=%zu kills=%s\n",
        live, ms[ms.size() / 2], ms[ms.size() * 99 / 100], cpu[cpu.size() / 2], weapons, seeds.size(),
        kills.c_str());
}

// The horde with the gore effects (flash, death pools, limb cuts) and without: the frame's median
// both ways and their ratio ("game_gore N=... on_ms=... off_ms=... ratio=..."), seed 1.
void BenchGore(int live) {
    double median[2] = {0, 0};
    for (int on = 0; on < 2; ++on) {
        HordeRun r = RunHorde(live, 1, on == 1);
        if (r.error) {
            std::printf("game_gore N=%d error=%s\n", live, r.error);
            return;
        }
        std::sort(r.ms.begin(), r.ms.end());
        median[on] = r.ms[r.ms.size() / 2];
    }
    std::printf("game_gore N=%d on_ms=%.2f off_ms=%.2f ratio=%.2f\n", live, median[1], median[0],
                median[0] > 0 ? median[1] / median[0] : 0.0);
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    // BENCH_WORKERS=N sets the worker threads beside the main one (default: one per further core).
    if (const char* workers = std::getenv("BENCH_WORKERS")) Parallel::SetWorkerCount(std::atoi(workers));
    // BENCH_HORDE=N runs only the horde of N enemies (for a profiler).
    if (const char* only = std::getenv("BENCH_HORDE")) {
        BenchHorde(std::atoi(only));
        return 0;
    }
    // BENCH_GORE=N runs only the gore comparison at N enemies.
    if (const char* only = std::getenv("BENCH_GORE")) {
        BenchGore(std::atoi(only));
        return 0;
    }
    BenchArenaFrame();
    for (int live : {500, 1000, 2000, 5000, 10000}) BenchHorde(live);
    BenchGore(2000);
    return 0;
}
