// Game benchmarks: a frame of the arena run with the finger on the joystick (the player walking and
// turning, the camera following, the HUD counting), headless. Reports the time per frame and the heap
// allocations per frame, which the HUD, the joystick and the player keep at zero in steady play.
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/run/LevelManager.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace eng;

void BenchArenaFrame() {
    Engine engine;
    Screen::SetSize(1280, 720);
    engine.AddSystem<Input>();
    engine.AddSystem<UiSystem>();
    RegisterGameTypes();
    arena::RegisterArenaScene(engine);
    if (!engine.LoadSceneNow(arena::kArenaScene)) {
        std::printf("game_arena_frame error=cannot_load\n");
        return;
    }
    HeadlessDriver driver(engine, 1.0f / 60.0f);
    driver.Step(30);
    {
        const long idleBefore = g_allocations.load();
        const double idle = bench::BestNanos(1, 300, [&] { driver.Step(); });
        std::printf("game_arena_idle_frame us_per_frame=%.1f allocations_per_frame=%.2f\n", idle / 1000.0,
                    static_cast<double>(g_allocations.load() - idleBefore) / 300);
    }
    for (int i = 0; i < 60; ++i) {  // the bot puts its finger down and starts dragging
        arena::PlayArena(engine);
        driver.Step();
    }
    const long before = g_allocations.load();
    const int frames = 600;
    const double ns = bench::BestNanos(1, frames, [&] {
        arena::PlayArena(engine);
        driver.Step();
    });
    const double perFrame = static_cast<double>(g_allocations.load() - before) / frames;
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
