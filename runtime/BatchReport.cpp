/*
 * Turns run summaries into rows, and rows into a CSV and a ranked text table. RowFromSummary
 * checks and copies one run's figures; BatchCsv writes the rows in the order given. RankLoadouts
 * groups the rows by loadout, reduces each figure to three percentiles through NearestRank and
 * sorts the groups, and BatchTable prints them in that order. The functions share no state, so a
 * caller can use the CSV and the table independently.
 */
#include "runtime/BatchReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

namespace rt {

namespace {

// Reads a required figure: a missing key and a value of another type give the same error, and out
// is then left as it was.
bool Number(const nlohmann::ordered_json& summary, const char* key, double& out, std::string& error) {
    auto it = summary.find(key);
    if (it == summary.end() || !it->is_number()) {
        error = std::string("the summary has no number '") + key + "'";
        return false;
    }
    out = it->get<double>();
    return true;
}

bool PerWeapon(const nlohmann::ordered_json& summary, const char* key, std::map<std::string, double>& out,
               std::string& error) {
    auto it = summary.find(key);
    if (it == summary.end()) return true;  // an older program: no per-weapon record
    if (!it->is_object()) {
        error = std::string("the summary's '") + key + "' is not an object of weapon names to numbers";
        return false;
    }
    // Entries are stored as they are checked, so a failure halfway leaves the earlier weapons in
    // out.
    for (const auto& [name, value] : it->items()) {
        if (!value.is_number()) {
            error = std::string("the summary's '") + key + "' holds a non-number for '" + name + "'";
            return false;
        }
        out[name] = value.get<double>();
    }
    return true;
}

std::string CsvField(const std::string& s) {
    // Plain fields pass unchanged. Otherwise the field is wrapped in quotes and inner quotes are
    // doubled: a"b becomes "a""b".
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string quoted = "\"";
    for (char c : s) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Num(double v) {
    char buf[64];
    // Ten significant digits without trailing zeros: 12 prints as 12 and 61.25 as 61.25, so counts
    // held as doubles still look like whole numbers.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

Spread SpreadOf(const std::vector<double>& values) {
    return {NearestRank(values, 0.1), NearestRank(values, 0.5), NearestRank(values, 0.9)};
}

}  // namespace

bool RowFromSummary(const nlohmann::ordered_json& summary, uint64_t seed, const std::string& loadout,
                    BatchRow& row, std::string& error) {
    if (!summary.is_object()) {
        error = "the summary is not a JSON object";
        return false;
    }
    // The reset keeps figures of an earlier run out of a reused row. After a failure the row may
    // be partly filled, so use it only when the result is true.
    row = {};
    row.seed = seed;
    row.loadout = loadout;
    auto died = summary.find("died");
    if (died == summary.end() || !died->is_boolean()) {
        error = "the summary has no true or false 'died'";
        return false;
    }
    row.died = died->get<bool>();
    // The chain stops at the first figure that fails, so error names that one and is not
    // overwritten by a later check.
    return Number(summary, "alive_seconds", row.aliveSeconds, error) &&
           Number(summary, "kills", row.kills, error) && Number(summary, "level", row.level, error) &&
           Number(summary, "coins_run", row.coins, error) &&
           PerWeapon(summary, "damage_by_weapon", row.damageByWeapon, error) &&
           PerWeapon(summary, "kills_by_weapon", row.killsByWeapon, error);
}

std::string BatchCsv(const std::vector<BatchRow>& rows) {
    // The union of weapon names over all rows fixes the columns. Header and rows walk this same
    // sorted set, which keeps the values under their headings even when runs used different
    // weapons.
    std::set<std::string> weapons;
    for (const BatchRow& r : rows) {
        for (const auto& [w, v] : r.damageByWeapon) weapons.insert(w);
        for (const auto& [w, v] : r.killsByWeapon) weapons.insert(w);
    }
    std::string out = "seed,loadout,alive_seconds,died,kills,level,coins";
    for (const std::string& w : weapons) out += "," + CsvField("damage_" + w) + "," + CsvField("kills_" + w);
    out += "\n";
    auto at = [](const std::map<std::string, double>& m, const std::string& w) {
        // A lookup with find works on the const map and turns an absent weapon into 0.
        auto it = m.find(w);
        return it == m.end() ? 0.0 : it->second;
    };
    for (const BatchRow& r : rows) {
        out += std::to_string(r.seed) + "," + CsvField(r.loadout) + "," + Num(r.aliveSeconds) + "," +
               (r.died ? "1" : "0") + "," + Num(r.kills) + "," + Num(r.level) + "," + Num(r.coins);
        for (const std::string& w : weapons)
            out += "," + Num(at(r.damageByWeapon, w)) + "," + Num(at(r.killsByWeapon, w));
        out += "\n";
    }
    return out;
}

double NearestRank(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    // The rank is a rounded index from 0 to size - 1. For 10, 20, 30, 40 the quantile 0.5 gives
    // 1.5, which rounds to 2 and picks 30; 0.1 gives 0.3 and picks 10; 0.9 gives 2.7 and picks 40.
    // The result is always one of the values, never an average.
    const auto rank =
        static_cast<size_t>(std::lround(std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1)));
    // A partial sort is enough, since only the element at rank has to be in its place. It reorders
    // the by-value copy, so the caller's vector keeps its order.
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank), values.end());
    return values[rank];
}

std::vector<LoadoutFigures> RankLoadouts(const std::vector<BatchRow>& rows) {
    struct Columns {
        std::vector<double> alive, kills, level, coins;
        int deaths = 0;
    };
    // A group comes into being with its first row, so runs is at least 1 in the figures below.
    std::map<std::string, Columns> by;
    for (const BatchRow& r : rows) {
        Columns& c = by[r.loadout];
        c.alive.push_back(r.aliveSeconds);
        c.kills.push_back(r.kills);
        c.level.push_back(r.level);
        c.coins.push_back(r.coins);
        c.deaths += r.died ? 1 : 0;
    }
    std::vector<LoadoutFigures> out;
    for (const auto& [name, c] : by) {
        LoadoutFigures f;
        f.loadout = name;
        f.runs = static_cast<int>(c.alive.size());
        f.deaths = c.deaths;
        f.alive = SpreadOf(c.alive);
        f.kills = SpreadOf(c.kills);
        f.level = SpreadOf(c.level);
        f.coins = SpreadOf(c.coins);
        out.push_back(std::move(f));
    }
    std::stable_sort(out.begin(), out.end(), [](const LoadoutFigures& a, const LoadoutFigures& b) {
        // The share of runs that died, compared without division: a.deaths / a.runs < b.deaths / b.runs.
        const long long da = static_cast<long long>(a.deaths) * b.runs,
                        db = static_cast<long long>(b.deaths) * a.runs;
        // With 1 death in 4 runs against 2 in 6, da is 1 * 6 = 6 and db is 2 * 4 = 8, so the first
        // ranks higher. Integer products make equal shares compare as exactly equal, which lets
        // the medians decide.
        if (da != db) return da < db;
        if (a.kills.median != b.kills.median) return a.kills.median > b.kills.median;
        if (a.alive.median != b.alive.median) return a.alive.median > b.alive.median;
        // Names are unique here because they were map keys, so no two entries tie and the order is
        // the same for the same rows.
        return a.loadout < b.loadout;
    });
    return out;
}

std::string BatchTable(const std::vector<LoadoutFigures>& ranked) {
    // Seven is the length of the heading "loadout"; a longer name widens the column for the header
    // and the rows alike.
    size_t width = 7;
    for (const LoadoutFigures& f : ranked) width = std::max(width, f.loadout.size());
    // The median is passed first, so a cell reads like 61.2 (40.0..88.5). The format must take
    // exactly three doubles.
    auto cell = [](const Spread& s, const char* format) {
        char buf[96];
        std::snprintf(buf, sizeof buf, format, s.median, s.p10, s.p90);
        return std::string(buf);
    };
    char line[512];
    std::string out;
    std::snprintf(line, sizeof line, "%-4s %-*s %5s %5s  %-24s %-24s %-18s %-18s\n", "rank",
                  static_cast<int>(width), "loadout", "runs", "died", "alive s median (p10..p90)",
                  "kills median (p10..p90)", "level", "coins");
    out += line;
    int rank = 1;
    for (const LoadoutFigures& f : ranked) {
        std::snprintf(line, sizeof line, "%-4d %-*s %5d %5d  %-24s %-24s %-18s %-18s\n", rank++,
                      static_cast<int>(width), f.loadout.c_str(), f.runs, f.deaths,
                      cell(f.alive, "%.1f (%.1f..%.1f)").c_str(), cell(f.kills, "%.0f (%.0f..%.0f)").c_str(),
                      cell(f.level, "%.0f (%.0f..%.0f)").c_str(), cell(f.coins, "%.0f (%.0f..%.0f)").c_str());
        out += line;
    }
    return out;
}

}  // namespace rt
