/*
 * Turns batch rows into a PNG by writing a data file and a gnuplot script, running gnuplot as a
 * child process and copying its picture to the requested path. The request's order ties the parts
 * together: a loadout's position there gives its data block, its tick and its box. Both files are
 * closed by their inner scopes before gnuplot starts, so it reads complete contents.
 */
#include "runtime/BatchPlot.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "runtime/OutputFile.h"
#include "runtime/ProcessPool.h"

namespace rt {

std::string GnuplotQuoted(const std::string& text) {
    // A quote inside the text is doubled, so it's becomes 'it''s'. Line breaks turn into spaces
    // because a raw one would end the script line in the middle of the string.
    std::string out = "'";
    for (char c : text) {
        if (c == '\n' || c == '\r') c = ' ';
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

bool WriteBatchPlot(const std::vector<BatchRow>& rows, const PlotRequest& request, std::string& error) {
    const std::string folder = request.scratchFolder;
    const std::string data = folder + "/plot.dat", script = folder + "/plot.gp",
                      picture = folder + "/plot.png";
    {
        // One block per loadout (two blank lines apart, gnuplot's `index`): alive seconds, kills.
        std::ofstream out(data);
        // Blocks follow request.order, not the order of the rows, because the script addresses
        // them by number. Rows of a loadout that is not in the order are left out.
        for (const std::string& loadout : request.order) {
            bool any = false;
            for (const BatchRow& r : rows) {
                if (r.loadout != loadout) continue;
                out << r.aliveSeconds << ' ' << r.kills << '\n';
                any = true;
            }
            // A loadout without rows still needs a line of data, or its block would vanish and the
            // later ones would move down an index.
            if (!any) out << "NaN NaN\n";
            out << "\n\n";
        }
        if (!out) {
            error = "cannot write the plot's data into " + folder;
            return false;
        }
    }
    const size_t n = request.order.size();
    std::ostringstream gp;
    // The x range is joined as text: three loadouts give [0.4:3.6], which leaves room around the
    // boxes at 1, 2 and 3.
    gp << "set terminal pngcairo size 1400,700 font 'DejaVu Sans,12'\n"
       << "set output " << GnuplotQuoted(picture) << "\n"
       << "set datafile missing 'NaN'\n"
       << "set multiplot layout 1,2 title " << GnuplotQuoted(request.title) << " font 'DejaVu Sans,14'\n"
       << "set style data boxplot\n"
       << "set style boxplot outliers pointtype 7\n"
       << "set style fill solid 0.35 border -1\n"
       << "set boxwidth 0.55\n"
       << "set grid ytics\n"
       << "set key outside top center horizontal\n"
       << "set xrange [0.4:" << n << ".6]\n"
       << "set yrange [0:*]\n"
       << "set xlabel 'loadout'\n"
       << "set xtics (";
    for (size_t i = 0; i < n; ++i) gp << (i ? ", " : "") << GnuplotQuoted(request.order[i]) << ' ' << i + 1;
    gp << ")\n";
    // Writes one plot command with a box per loadout. For the second loadout and column 2 it holds
    // "index 1 using (2):2": block 1, fixed x position 2, values from the kills column.
    auto panel = [&](const char* title, const char* ylabel, int column) {
        gp << "set title " << GnuplotQuoted(title) << "\n"
           << "set ylabel " << GnuplotQuoted(ylabel) << "\nplot ";
        for (size_t i = 0; i < n; ++i)
            gp << (i ? ", \\\n     " : "") << GnuplotQuoted(data) << " index " << i << " using (" << i + 1
               << "):" << column << " title " << GnuplotQuoted(request.order[i]) << " linecolor " << i + 1;
        gp << "\n";
    };
    panel("Survival time by loadout", "alive seconds per run", 1);
    panel("Kills by loadout", "kills per run", 2);
    gp << "unset multiplot\n";
    {
        std::ofstream out(script);
        out << gp.str();
        if (!out) {
            error = "cannot write the plot's script into " + folder;
            return false;
        }
    }
    ProcessPool pool(1);
    ChildEnd result;
    pool.Run({{{"gnuplot", script}, folder + "/gnuplot.log"}},
             [&](size_t, const ChildEnd& end) { result = end; });
    if (!result.started || result.exitStatus != 0) {
        // What gnuplot printed is added to the error, without its trailing line breaks and spaces.
        std::ifstream log(folder + "/gnuplot.log");
        std::string said((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        while (!said.empty() && (said.back() == '\n' || said.back() == ' ')) said.pop_back();
        error = !result.started ? result.spawnError + " (scripts/install-deps installs gnuplot)"
                                : "gnuplot failed (status " + std::to_string(result.exitStatus) + ")" +
                                      (said.empty() ? "" : ": " + said);
        return false;
    }
    std::ifstream png(picture, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    // A zero exit status does not prove that a picture exists. A missing file also reads as empty
    // and ends here.
    if (bytes.empty()) {
        error = "gnuplot wrote no picture";
        return false;
    }
    return WriteOutputFile(request.path, bytes, error);
}

}  // namespace rt
