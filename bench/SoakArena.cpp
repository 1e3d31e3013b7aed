// The soak run (`make soak`): one long arena run, headless and as fast as the machine goes, with the bot
// at the joystick and a player that cannot die, so the timetable runs its whole course and the horde
// reaches the live-enemy budget and stays there. Each game minute it prints one line: resident memory,
// the engine step's median and 99th-percentile time over that minute's frames, the slowest frame, the
// live enemies and the kills; at the end a summary line judges the run: from the first minute, minute
// five or later, that ends with the horde steady at the live-enemy budget (95 % of it or more; minute five
// when it never gets there), resident memory stays within 10 % of that minute's figure, and no frame
// stalls (takes longer than 250 ms).
//
//   soak_arena [--minutes N] [--seed S] [--frame-time S]     (defaults: 60, 1, 1/60)
//
// The player's record goes to a fresh temporary folder, removed at the end. Exit status 0 when the run
// met both targets, 1 when it did not, 2 for a bad command line.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/DataFolder.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaAutopilot.h"
#include "game/ArenaScene.h"
#include "game/GameTypes.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/SpawnersManager.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/run/LevelManager.h"

namespace {

using namespace eng;

constexpr double kStallMs = 250;       // a frame this long is a stall a player would feel
constexpr double kMemoryBand = 0.10;   // resident memory after minute five stays within this share
constexpr int kSteadyFromMinute = 5;   // the warm-up: the horde grows to the budget first
constexpr double kSteadyShare = 0.95;  // of the budget: the horde counts as steady
constexpr float kUnkillable = 1e30f;   // the player's hit points for the whole run

struct Options {
    int minutes = 60;
    unsigned long long seed = 1;
    float frameTime = 1.0f / 60.0f;
};

// Resident memory in MB (from /proc/self/statm), 0 when unreadable.
double ResidentMb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Quantile(std::vector<double>& v, double q) {
    if (v.empty()) return 0;
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
    return v[i];
}

// The command line into `o`; false, with `error` naming the option, for anything it does not take.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (i + 1 >= argc) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        const char* value = argv[++i];
        char* end = nullptr;
        if (flag == "--minutes") {
            const long m = std::strtol(value, &end, 10);
            if (*value == '\0' || *end != '\0' || m < 1 || m > 1440) {
                error = "--minutes: a whole number from 1 to 1440";
                return false;
            }
            o.minutes = static_cast<int>(m);
        } else if (flag == "--seed") {
            o.seed = std::strtoull(value, &end, 10);
            if (*value == '\0' || *value == '-' || *end != '\0') {
                error = "--seed: a whole number of 0 or more";
                return false;
            }
        } else if (flag == "--frame-time") {
            const float t = std::strtof(value, &end);
            if (*value == '\0' || *end != '\0' || !(t >= 0.001f && t <= 0.1f)) {
                error = "--frame-time: seconds from 0.001 to 0.1";
                return false;
            }
            o.frameTime = t;
        } else {
            error = "unknown option " + std::string(flag);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "soak_arena: %s\nusage: soak_arena [--minutes N] [--seed S] [--frame-time S]\n",
                     error.c_str());
        return 2;
    }
    Log::SetSink([](LogLevel, std::string_view) {});

    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "soak-arena-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr) {
        std::fprintf(stderr, "soak_arena: cannot make a temporary data folder\n");
        return 1;
    }
    DataFolder::SetOverride(folder);

    int status = 1;
    {
        Random::SetSeed(options.seed);
        Engine engine;
        Screen::SetSize(1280, 720);
        engine.AddSystem<Input>();
        engine.AddSystem<UiSystem>();
        RegisterGameTypes();
        if (!arena::RegisterGameScenes(engine, error) || !engine.LoadSceneNow(arena::kArenaScene)) {
            std::fprintf(stderr, "soak_arena: cannot load the run: %s\n", error.c_str());
        } else {
            HeadlessDriver driver(engine, options.frameTime);
            const LevelManager* run = LevelManager::Instance.get();
            const SpawnersManager* waves = engine.FindFirst<SpawnersManager>(true);
            std::printf("soak minutes=%d seed=%llu frame_time=%.4f budget=%d\n", options.minutes,
                        options.seed, static_cast<double>(options.frameTime),
                        waves != nullptr ? waves->MaxLiveEnemies : -1);
            std::fflush(stdout);

            std::vector<double> minuteMs;
            std::vector<double> rss;
            std::vector<size_t> live;
            double worstMs = 0;
            int maxLive = 0;
            double gameTime = 0;
            for (int minute = 1; minute <= options.minutes; ++minute) {
                minuteMs.clear();
                double minuteWorst = 0;
                while (gameTime < minute * 60.0) {
                    if (const PlayerController* p = run != nullptr ? run->player.get() : nullptr) {
                        if (HealthController* h = p->healthController.get();
                            h != nullptr && h->MaxHP < kUnkillable)
                            h->MaxHP = h->currentHP = kUnkillable;
                    }
                    arena::PlayArena(engine);
                    const auto t0 = std::chrono::steady_clock::now();
                    driver.Step();
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                            .count();
                    minuteMs.push_back(ms);
                    minuteWorst = std::max(minuteWorst, ms);
                    // Game time runs on while a level-up pauses the run: the soak counts frames.
                    gameTime += options.frameTime;
                    maxLive = std::max(maxLive, static_cast<int>(EnemyController::enemies.size()));
                }
                worstMs = std::max(worstMs, minuteWorst);
                rss.push_back(ResidentMb());
                live.push_back(EnemyController::enemies.size());
                const long long kills = run != nullptr && run->playerData ? run->playerData->RunKills() : 0;
                std::printf(
                    "soak minute=%d rss_mb=%.1f frame_ms_p50=%.2f frame_ms_p99=%.2f frame_ms_max=%.1f "
                    "live=%zu "
                    "kills=%lld replaced=%d drops=%zu\n",
                    minute, rss.back(), Quantile(minuteMs, 0.5), Quantile(minuteMs, 0.99), minuteWorst,
                    EnemyController::enemies.size(), kills, waves != nullptr ? waves->replacedCount() : 0,
                    GemXP_Manager::gems.size());
                std::fflush(stdout);
            }

            // Memory once the horde is steady, against the figure of that minute.
            size_t from = static_cast<size_t>(std::min(kSteadyFromMinute, options.minutes)) - 1;
            const double steady = waves != nullptr ? kSteadyShare * waves->MaxLiveEnemies : -1;
            for (size_t i = from; steady > 0 && i < live.size(); ++i) {
                if (static_cast<double>(live[i]) < steady) continue;
                from = i;
                break;
            }
            const double base = rss[from];
            double low = base, high = base;
            for (size_t i = from; i < rss.size(); ++i) {
                low = std::min(low, rss[i]);
                high = std::max(high, rss[i]);
            }
            const double drift = base > 0 ? std::max(high - base, base - low) / base : 0;
            const bool flat = drift <= kMemoryBand;
            const bool smooth = worstMs <= kStallMs;
            std::printf(
                "soak_summary steady_from_minute=%d rss_mb_then=%.1f rss_mb_min=%.1f rss_mb_max=%.1f "
                "drift_pct=%.1f "
                "frame_ms_max=%.1f max_live=%d memory_flat=%d no_stall=%d\n",
                static_cast<int>(from) + 1, base, low, high, drift * 100, worstMs, maxLive, flat ? 1 : 0,
                smooth ? 1 : 0);
            status = flat && smooth ? 0 : 1;
        }
    }
    DataFolder::SetOverride({});
    std::filesystem::remove_all(folder, ec);
    return status;
}
