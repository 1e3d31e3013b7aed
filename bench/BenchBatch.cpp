// The balance batch on the machine's cores: the same batch of headless runs (BENCH_RUNS of them,
// default twice the cores, BENCH_SECONDS of game time each, default 120) once with one run at a time
// and once with one run per core, each as the program's own `--batch` starts it. One line:
// "batch runs=<n> cores=<k> serial_s=<s> parallel_s=<p> speedup=<x> target=<0.7 k> within_target=<0|1>".
// The speedup's target is 0.7 times the cores; a machine shared with other work reaches less.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// Seconds the batch took, or a negative number when it failed.
double TimeBatch(int runs, int seconds, int jobs, const std::filesystem::path& folder) {
    const std::string csv = (folder / ("batch-" + std::to_string(jobs) + ".csv")).string();
    const std::string command = std::string("'") + ARENA_PROGRAM + "' --batch " + std::to_string(runs) +
                                " --duration " + std::to_string(seconds) + " --jobs " + std::to_string(jobs) +
                                " --csv '" + csv + "' > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    const int n = v != nullptr ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

}  // namespace

int main() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int runs = EnvInt("BENCH_RUNS", 2 * cores);
    const int seconds = EnvInt("BENCH_SECONDS", 120);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "arena-bench-batch";
    std::filesystem::create_directories(folder);
    const double serial = TimeBatch(runs, seconds, 1, folder);
    const double parallel = TimeBatch(runs, seconds, cores, folder);
    std::filesystem::remove_all(folder);
    if (serial < 0 || parallel <= 0) {
        std::printf("batch runs=%d cores=%d failed=1\n", runs, cores);
        return 1;
    }
    const double speedup = serial / parallel;
    std::printf(
        "batch runs=%d cores=%d serial_s=%.2f parallel_s=%.2f speedup=%.2f target=%.2f within_target=%d\n",
        runs, cores, serial, parallel, speedup, 0.7 * cores, speedup >= 0.7 * cores ? 1 : 0);
    return 0;
}
