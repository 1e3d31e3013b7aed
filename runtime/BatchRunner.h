// The balance batch: many headless autopilot runs of the program itself, spread over the machine's
// cores, gathered into a CSV, a ranking table and optionally a box-plot picture.
//
// Each run is a child process of the same executable with its own seed and loadout, `--until-death`
// and the batch's duration, on the batch's content folder and a fresh scratch data folder (so no run
// reads or touches the player's record), writing its summary into the scratch folder; a run is
// deterministic for its seed whatever else runs beside it. Runs go seed by seed, every loadout of a
// seed after another, so a batch cut short still compares the loadouts on the same seeds.
//
// Progress: a bar redrawn in place when standard output is a terminal, otherwise a plain line at each
// tenth of the runs. SIGINT or SIGTERM stop starting runs; the running ones end as at a signal and
// the figures of the finished ones are still written. A run that fails is named with the last line it
// wrote to its standard error; the batch goes on and ends with status 1.
#pragma once

#include <string>
#include <vector>

#include "runtime/RunOptions.h"

namespace rt {

struct BatchSetup {
    std::string program;                // the executable to run (normally /proc/self/exe)
    std::string programName;            // for messages
    std::string contentDir;             // absolute
    std::vector<std::string> loadouts;  // at least one; "" plays the game's own start (row name "default")
    float duration = 300;               // seconds of game time per run at most
};

// Runs the batch the options describe (--batch, --seeds, --jobs, --csv, --plot and the settings the
// runs share: --scene, --frame-time, --player-health, --give). Exit status: 0 done, 1 a run, an
// output file or the plot failed, 130 or 143 stopped by a signal.
int RunBatch(const RunOptions& options, const BatchSetup& setup);

// The argument vector of one run of the batch.
std::vector<std::string> BatchRunArgs(const RunOptions& options, const BatchSetup& setup, uint64_t seed,
                                      const std::string& loadout, const std::string& dataDir,
                                      const std::string& summaryPath);

}  // namespace rt
