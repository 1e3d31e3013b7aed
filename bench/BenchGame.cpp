// Game benchmarks: a frame of the arena run with the finger on the joystick (the player walking and
// turning, the camera following, the HUD counting, the first waves coming and dying), headless.
// Reports the time per frame and the heap allocations per frame. The HUD, the joystick, the player,
// the enemies' step and the gem ticks allocate nothing; what is counted comes from new objects: each
// spawned enemy and each drop is a fresh object tree (about 0.1 per frame with the waves switched off).
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaAutopilot.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/run/LevelManager.h"

namespace {

using namespace eng;

void BenchArenaFrame() {
    Engine engine;
    Screen::SetSize(1280, 720);
    engine.AddSystem<Input>();
    engine.AddSystem<UiSystem>();
    RegisterGameTypes();
    std::string error;
    if (!arena::RegisterGameScenes(engine, error) || !engine.LoadSceneNow(arena::kArenaScene)) {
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

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    BenchArenaFrame();
    return 0;
}
