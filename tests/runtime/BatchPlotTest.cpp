/*
 * Checks how loadout names are quoted for a gnuplot script, then runs a whole plot from made-up
 * rows to a PNG on disk. The drawing test needs a gnuplot on the PATH and skips itself otherwise;
 * its files go into a temporary folder named after the process id, so parallel runs don't collide.
 */
#include "runtime/BatchPlot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rt {
namespace {

namespace fs = std::filesystem;

TEST(BatchPlot, NamesEnterTheScriptOnlyAsQuotedStrings) {
    EXPECT_EQ(GnuplotQuoted("Bulwark"), "'Bulwark'");
    EXPECT_EQ(GnuplotQuoted("it's"), "'it''s'");
    // A line break would end the command: it becomes a space.
    EXPECT_EQ(GnuplotQuoted("a'\nsystem 'rm -rf x"), "'a'' system ''rm -rf x'");
}

TEST(BatchPlot, DrawsAPictureWithGnuplot) {
    if (std::system("command -v gnuplot > /dev/null 2>&1") != 0) GTEST_SKIP() << "gnuplot is not installed";
    const fs::path folder = fs::temp_directory_path() / ("arena-plot-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::vector<BatchRow> rows;
    for (uint64_t s = 1; s <= 6; ++s) {
        BatchRow r;
        r.seed = s;
        // Odd seeds carry a name with an apostrophe, so the quoting rule is also tried in a script
        // gnuplot really runs.
        r.loadout = s % 2 ? "Odd's" : "Even";
        r.aliveSeconds = 30.0 + static_cast<double>(s);
        r.kills = 10.0 * static_cast<double>(s);
        rows.push_back(r);
    }
    PlotRequest request;
    request.path = (folder / "plot.png").string();
    request.scratchFolder = folder.string();
    request.title = "test batch";
    request.order = {"Even", "Odd's", "Unplayed"};  // a loadout without rows still gets its place
    std::string error;
    ASSERT_TRUE(WriteBatchPlot(rows, request, error)) << error;
    std::ifstream png(request.path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // Must stop the test on a short file, since substr(1, 3) throws on an empty string. A PNG
    // starts with one non-text byte, so the letters sit at offsets 1 to 3.
    ASSERT_GT(bytes.size(), 1000u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace rt
