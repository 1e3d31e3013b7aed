/*
 * Runs a balance batch by starting the program as a headless child for each pairing of seed and
 * loadout, then reporting on the summaries the children write. RunBatch checks the output paths,
 * plans the runs and hands the commands to a process pool, whose callback stores a row or a
 * failure message for a finished run. Plans, commands and rows share one index, which links a
 * finished child to its seed, loadout and files. Afterwards the kept rows go to the table, the CSV
 * and the optional plot, and failures and a stop signal shape the exit status.
 */
#include "runtime/BatchRunner.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "runtime/BatchPlot.h"
#include "runtime/BatchReport.h"
#include "runtime/OutputFile.h"
#include "runtime/ProcessPool.h"
#include "runtime/StopSignals.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// The last non-empty line of a file, for a failed run's message.
std::string LastLine(const std::string& path) {
    // A file that cannot be opened gives an empty string, which the caller treats as nothing to
    // add to its message.
    std::ifstream in(path);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

std::string Seconds(double s) {
    char buf[32];
    // Prints up to six significant digits without trailing zeros: 90 gives 90 and 0.5 gives 0.5.
    // BatchRunArgs also uses it for the frame time and the player's health.
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// The batch's scratch folder, removed with everything in it when the batch ends.
class ScratchFolder {
public:
    ~ScratchFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor. An
        // empty path means Create did not succeed, so there is nothing to remove.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    bool Create(std::string& error) {
        // mkdtemp writes the final name over the X's in place, so it needs this writable string.
        // path_ is set only after success, which keeps the destructor away from a folder that was
        // not made.
        std::string pattern = (fs::temp_directory_path() / "arena-batch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a scratch folder: " + std::string(std::strerror(errno));
            return false;
        }
        path_ = pattern;
        return true;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Shows progress in two ways: a bar redrawn in place on a terminal, and occasional whole lines
// when standard output goes to a file or pipe. The clock starts when the object is built.
class Progress {
public:
    Progress(std::string name, size_t total)
        : name_(std::move(name)), total_(total), tty_(isatty(STDOUT_FILENO) != 0) {}

    void Done(size_t done, size_t failed) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        if (tty_) {
            constexpr size_t kWidth = 30;
            // Integer division rounds down: 5 of 20 runs fill 5 * 30 / 20 = 7 of the 30 places,
            // and the bar is full only at the end. An empty batch counts as full, which avoids
            // dividing by zero.
            const size_t filled = total_ == 0 ? kWidth : done * kWidth / total_;
            std::printf("\r%s: batch [%s%s] %zu/%zu runs%s, %.0f s", name_.c_str(),
                        std::string(filled, '#').c_str(), std::string(kWidth - filled, '.').c_str(), done,
                        total_, failed ? (", " + std::to_string(failed) + " failed").c_str() : "", elapsed);
            if (done == total_) std::printf("\n");
        } else if (done == total_ || done * 10 / total_ != lastTenth_) {
            // Remembers the last tenth reported, so a log gets about ten lines however many runs
            // there are. With 40 runs the first line comes at run 4, where 4 * 10 / 40 becomes 1.
            lastTenth_ = done * 10 / total_;
            std::printf("%s: batch %zu/%zu runs done%s, %.0f s\n", name_.c_str(), done, total_,
                        failed ? (", " + std::to_string(failed) + " failed").c_str() : "", elapsed);
        }
        // The bar has no line break while it is unfinished, so without a flush it could stay in
        // the buffer.
        std::fflush(stdout);
    }
    // The empty bar on a terminal.
    void Start() {
        if (!tty_) return;
        Done(0, 0);
    }
    // Ends a bar left unfinished (a stop).
    void Close(size_t done) {
        if (tty_ && done != total_) std::printf("\n");
    }

private:
    using Clock = std::chrono::steady_clock;
    std::string name_;
    size_t total_;
    bool tty_;
    size_t lastTenth_ = 0;
    Clock::time_point start_ = Clock::now();
};

}  // namespace

std::vector<std::string> BatchRunArgs(const RunOptions& options, const BatchSetup& setup, uint64_t seed,
                                      const std::string& loadout, const std::string& dataDir,
                                      const std::string& summaryPath) {
    // The program's own path comes first, as the child's argument list expects. The fixed flags
    // follow, and the options below are added when they were given, so the child otherwise keeps
    // its own defaults.
    std::vector<std::string> args = {setup.program,
                                     "--headless",
                                     "--autopilot",
                                     "--quiet",
                                     "--until-death",
                                     "--seed",
                                     std::to_string(seed),
                                     "--duration",
                                     Seconds(setup.duration),
                                     "--content",
                                     setup.contentDir,
                                     "--data-dir",
                                     dataDir,
                                     "--summary",
                                     summaryPath};
    if (!loadout.empty()) args.insert(args.end(), {"--loadout", loadout});
    if (!options.scene.empty()) args.insert(args.end(), {"--scene", options.scene});
    if (options.frameTime) args.insert(args.end(), {"--frame-time", Seconds(*options.frameTime)});
    if (options.playerHealth) args.insert(args.end(), {"--player-health", Seconds(*options.playerHealth)});
    if (!options.give.empty()) args.insert(args.end(), {"--give", Join(options.give)});
    return args;
}

int RunBatch(const RunOptions& options, const BatchSetup& setup) {
    const char* name = setup.programName.c_str();
    std::string error;
    const std::pair<const char*, const std::string*> outputs[] = {{"the CSV", &options.csvPath},
                                                                  {"the plot", &options.plotPath}};
    for (const auto& [what, path] : outputs) {
        // Checking before any run starts means a bad path costs no simulation time. An empty path
        // is skipped.
        if (!path->empty() && !CheckOutputPath(*path, error)) {
            std::fprintf(stderr, "%s: cannot write %s to '%s': %s\n", name, what, path->c_str(),
                         error.c_str());
            return 1;
        }
    }
    // The folder lives until RunBatch returns, since the summaries, the children's error output
    // and the plot's files are all in it. Early returns remove it as well.
    ScratchFolder scratch;
    if (!scratch.Create(error)) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 1;
    }
    const int perLoadout = options.batch.value_or(1);
    const uint64_t firstSeed = options.seeds ? options.seeds->first : 1;
    struct Planned {
        uint64_t seed;
        std::string loadout;
        std::string summary;
    };
    std::vector<Planned> planned;
    std::vector<ChildCommand> commands;
    // Seeds form the outer loop, so all loadouts play the same seeds and a batch stopped early has
    // covered them about evenly. With loadouts A and B and first seed 1, runs 0 to 3 are 1 A, 1 B,
    // 2 A, 2 B.
    for (int i = 0; i < perLoadout; ++i) {
        for (const std::string& loadout : setup.loadouts) {
            const size_t n = planned.size();
            const std::string base = scratch.path() + "/run-" + std::to_string(n);
            // An empty loadout is reported as "default", while the command below still gets the
            // empty name and so passes no --loadout flag.
            Planned p{firstSeed + static_cast<uint64_t>(i), loadout.empty() ? "default" : loadout,
                      base + ".json"};
            commands.push_back(
                {BatchRunArgs(options, setup, p.seed, loadout, base + "-data", p.summary), base + ".err"});
            planned.push_back(std::move(p));
        }
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one job.
    const int jobs =
        options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    std::printf("%s: batch of %zu runs (%d per loadout, %zu loadout%s, seeds %llu..%llu), %d side by side\n",
                name, commands.size(), perLoadout, setup.loadouts.size(),
                setup.loadouts.size() == 1 ? "" : "s", static_cast<unsigned long long>(firstSeed),
                static_cast<unsigned long long>(firstSeed + static_cast<uint64_t>(perLoadout) - 1), jobs);
    std::fflush(stdout);

    // Must exist before the pool starts and stay until the end, because Received is read during
    // the runs and again for the exit status.
    StopSignals::Scope signals;
    Progress progress(setup.programName, commands.size());
    progress.Start();
    // Slots are filled by run index, not in order of completion, so the CSV keeps the planned
    // order whichever child ends first. A slot left empty is a run without usable figures.
    std::vector<std::optional<BatchRow>> rows(commands.size());
    std::vector<std::string> failures;
    size_t done = 0;
    ProcessPool pool(jobs);
    // The first callback receives a command's index and how its child ended; the second tells the
    // pool whether a stop signal has arrived.
    pool.Run(
        commands,
        [&](size_t i, const ChildEnd& end) {
            const Planned& p = planned[i];
            const std::string which = "run seed " + std::to_string(p.seed) + " loadout " + p.loadout;
            if (!end.started) {
                // A run that did not start and has no spawn error is neither a failure nor counted
                // as done.
                if (!end.spawnError.empty()) failures.push_back(which + ": " + end.spawnError);
                return;
            }
            ++done;
            // A run a signal ended still wrote its figures, but they are not a whole run: left out.
            if (end.exitStatus != 0) {
                // After a stop signal a non-zero status is expected from the children, so it is
                // not reported as a failure.
                if (StopSignals::Received() == 0) {
                    const std::string said = LastLine(commands[i].stderrPath);
                    failures.push_back(which + " failed (status " + std::to_string(end.exitStatus) + ")" +
                                       (said.empty() ? "" : ": " + said));
                }
            } else {
                std::string why;
                BatchRow row;
                // The parser throws on a missing or malformed file. Catching it here turns that
                // into one failure message, and the other runs go on.
                try {
                    std::ifstream in(p.summary);
                    const auto summary = nlohmann::ordered_json::parse(in);
                    if (RowFromSummary(summary, p.seed, p.loadout, row, why)) rows[i] = std::move(row);
                } catch (const std::exception& e) {
                    why = std::string("unreadable summary: ") + e.what();
                }
                // An empty reason means the row was stored above.
                if (!why.empty()) failures.push_back(which + ": " + why);
            }
            progress.Done(done, failures.size());
        },
        [] { return StopSignals::Received() != 0; });
    progress.Close(done);

    std::vector<BatchRow> kept;
    for (auto& r : rows)
        if (r) kept.push_back(std::move(*r));
    for (const std::string& f : failures) std::fprintf(stderr, "%s: %s\n", name, f.c_str());
    // Failed runs make the status 1, but the table and the CSV are still produced from the rows
    // that were kept.
    int status = failures.empty() ? 0 : 1;
    const std::vector<LoadoutFigures> ranked = RankLoadouts(kept);
    std::printf("%s", BatchTable(ranked).c_str());
    // With no rows kept, the CSV still gets its header line.
    if (WriteOutputFile(options.csvPath, BatchCsv(kept), error)) {
        std::printf("%s: %zu rows written to %s\n", name, kept.size(), options.csvPath.c_str());
    } else {
        std::fprintf(stderr, "%s: cannot write the CSV to '%s': %s\n", name, options.csvPath.c_str(),
                     error.c_str());
        status = 1;
    }
    if (!options.plotPath.empty() && kept.empty()) {
        std::fprintf(stderr, "%s: no plot: no run finished\n", name);
        status = 1;
    } else if (!options.plotPath.empty()) {
        PlotRequest plot;
        plot.path = options.plotPath;
        plot.scratchFolder = scratch.path();
        plot.title = "Balance batch: " + std::to_string(perLoadout) + " runs per loadout, seeds " +
                     std::to_string(firstSeed) + ".." +
                     std::to_string(firstSeed + static_cast<uint64_t>(perLoadout) - 1) + ", at most " +
                     Seconds(setup.duration) + " s each";
        // The ranking sets the order of the boxes, so the plot reads left to right as the table
        // reads top to bottom. A ranked loadout has at least one kept row.
        for (const LoadoutFigures& f : ranked) plot.order.push_back(f.loadout);
        if (WriteBatchPlot(kept, plot, error)) {
            std::printf("%s: plot written to %s\n", name, options.plotPath.c_str());
        } else {
            std::fprintf(stderr, "%s: cannot draw the plot: %s\n", name, error.c_str());
            status = 1;
        }
    }
    std::fflush(stdout);
    const int stoppedBy = StopSignals::Received();
    if (stoppedBy != 0) {
        std::printf("%s: stopped by a signal after %zu of %zu runs\n", name, done, commands.size());
        // Follows the shell's convention for signals: SIGINT, number 2, gives 130. An earlier
        // failure keeps its status of 1.
        if (status == 0) status = 128 + stoppedBy;
    }
    return status;
}

}  // namespace rt
