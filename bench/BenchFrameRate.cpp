// The same seed at another frame rate: the program's headless autopilot run (240 game seconds) at 10,
// 20, 60 and 144 frames a second on a few seeds, each run a process of its own as a player would start
// it. One line per run ("framerate seed=S frame_time=T level=L deaths=D kills=K"), then one verdict:
// the level reached and the deaths, averaged over the seeds, agree between the frame rates within
// kLevelMargin levels and kDeathMargin deaths ("framerate_margin ... within_margin=1").
//
// A single seed is chaotic (a change of a millionth in the frame time alone moves its level by two), so
// the verdict compares the means. BENCH_SEEDS="7 1" and BENCH_SECONDS=N choose other runs.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kLevelMargin = 2.0;
constexpr double kDeathMargin = 1.0;
constexpr size_t kParallelRuns = 4;

struct Run {
    unsigned long long seed = 0;
    double frameTime = 0;
    int level = -1;
    int deaths = -1;
    int kills = -1;
};

// Runs the program once into `folder`; the run's figures, or level -1 when it failed.
void Play(Run& r, const std::filesystem::path& folder, int seconds) {
    const std::filesystem::path data =
        folder / ("data-" + std::to_string(r.seed) + "-" + std::to_string(r.frameTime));
    const std::filesystem::path summary = data.string() + ".json";
    char frame[32];
    std::snprintf(frame, sizeof frame, "%.7f", r.frameTime);
    const std::string command =
        std::string("'") + ARENA_PROGRAM + "' --headless --autopilot --quiet --seed " +
        std::to_string(r.seed) + " --duration " + std::to_string(seconds) + " --frame-time " + frame +
        " --data-dir '" + data.string() + "' --summary '" + summary.string() + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    std::ifstream in(summary);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("level")) return;
    r.level = j.value("level", -1);
    r.deaths = j.value("deaths", -1);
    r.kills = j.value("kills", -1);
}

}  // namespace

int main() {
    std::vector<unsigned long long> seeds{7, 1, 3};
    if (const char* s = std::getenv("BENCH_SEEDS")) {
        seeds.clear();
        std::istringstream in(s);
        for (unsigned long long v = 0; in >> v;) seeds.push_back(v);
    }
    int seconds = 240;
    if (const char* s = std::getenv("BENCH_SECONDS")) seconds = std::clamp(std::atoi(s), 10, 3600);
    const std::vector<double> frameTimes{0.1, 0.05, 1.0 / 60.0, 1.0 / 144.0};

    std::error_code ec;
    std::string folder = (std::filesystem::temp_directory_path(ec) / "bench-framerate-XXXXXX").string();
    if (ec || mkdtemp(folder.data()) == nullptr) {
        std::printf("framerate error=no_temporary_folder\n");
        return 1;
    }

    std::vector<Run> runs;
    for (unsigned long long seed : seeds)
        for (double t : frameTimes) runs.push_back({seed, t});
    for (size_t first = 0; first < runs.size(); first += kParallelRuns) {
        std::vector<std::thread> batch;
        for (size_t i = first; i < std::min(runs.size(), first + kParallelRuns); ++i)
            batch.emplace_back([&, i] { Play(runs[i], folder, seconds); });
        for (std::thread& t : batch) t.join();
    }
    std::filesystem::remove_all(folder, ec);

    bool failed = false;
    for (const Run& r : runs) {
        std::printf("framerate seed=%llu frame_time=%.4f level=%d deaths=%d kills=%d\n", r.seed, r.frameTime,
                    r.level, r.deaths, r.kills);
        failed = failed || r.level < 0;
    }
    if (failed || seeds.empty()) {
        std::printf("framerate_margin error=run_failed\n");
        return 1;
    }
    std::string levels, deaths;
    double levelLow = 1e9, levelHigh = -1e9, deathLow = 1e9, deathHigh = -1e9;
    for (double t : frameTimes) {
        double level = 0, death = 0;
        for (const Run& r : runs) {
            if (r.frameTime != t) continue;
            level += r.level;
            death += r.deaths;
        }
        level /= static_cast<double>(seeds.size());
        death /= static_cast<double>(seeds.size());
        levelLow = std::min(levelLow, level);
        levelHigh = std::max(levelHigh, level);
        deathLow = std::min(deathLow, death);
        deathHigh = std::max(deathHigh, death);
        char item[64];
        std::snprintf(item, sizeof item, "%s%.4f:%.2f", levels.empty() ? "" : ",", t, level);
        levels += item;
        std::snprintf(item, sizeof item, "%s%.4f:%.2f", deaths.empty() ? "" : ",", t, death);
        deaths += item;
    }
    const bool within = levelHigh - levelLow <= kLevelMargin && deathHigh - deathLow <= kDeathMargin;
    std::printf(
        "framerate_margin seconds=%d seeds=%zu mean_level=%s mean_deaths=%s level_gap=%.2f death_gap=%.2f "
        "within_margin=%d\n",
        seconds, seeds.size(), levels.c_str(), deaths.c_str(), levelHigh - levelLow, deathHigh - deathLow,
        within ? 1 : 0);
    return 0;
}
