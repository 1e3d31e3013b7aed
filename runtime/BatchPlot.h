// The balance batch's picture: survival time and kills by loadout as two box plots side by side
// (median, quartiles, whiskers at 1.5 interquartile ranges, outliers as dots), one box per loadout
// in the table's rank order, drawn by gnuplot (scripts/install-deps installs it).
//
// The script, its data and the picture are written into a scratch folder given by the caller;
// loadout names enter the script only as single-quoted gnuplot strings, and the picture reaches
// `path` through WriteOutputFile, so no name or path can change what the script does.
#pragma once

#include <string>
#include <vector>

#include "runtime/BatchReport.h"

namespace rt {

struct PlotRequest {
    std::string path;                // the PNG to write
    std::string scratchFolder;       // an existing folder for the script, its data and the picture
    std::string title;               // the picture's title
    std::vector<std::string> order;  // loadouts, left to right
};

// False with `error` (gnuplot missing or failed, the file not writable).
bool WriteBatchPlot(const std::vector<BatchRow>& rows, const PlotRequest& request, std::string& error);

// A gnuplot single-quoted string literal of `text`.
std::string GnuplotQuoted(const std::string& text);

}  // namespace rt
