// The figures of a balance batch: one row per run (read from the run's summary), the CSV of the rows,
// and the table that ranks the loadouts.
//
// A row holds the seed, the loadout, the player's alive seconds, whether the player died, the kills,
// the level, the run's coins and, where the summary has them (`damage_by_weapon`, `kills_by_weapon`,
// objects of weapon name to number), the damage and kills of each weapon. The CSV has one column pair
// per weapon seen in any row (sorted by name, 0 where a run's weapon did nothing), fields quoted when
// they hold a comma, a quote or a line break.
//
// The table: per loadout the runs, the deaths and the median, 10th and 90th percentile (nearest rank)
// of the alive seconds, the kills, the level and the coins, the loadouts ranked by the share of runs
// that died, then median kills, then median alive seconds, then name (the better first). Kills come
// before alive seconds because a run that lives to the batch's end is cut short: its alive seconds
// then differ only by the time its level-ups held the game paused.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace rt {

struct BatchRow {
    uint64_t seed = 0;
    std::string loadout;
    double aliveSeconds = 0;
    bool died = false;
    double kills = 0;
    double level = 0;
    double coins = 0;
    std::map<std::string, double> damageByWeapon;
    std::map<std::string, double> killsByWeapon;
};

// p10, median and p90 of one figure.
struct Spread {
    double p10 = 0, median = 0, p90 = 0;
};

struct LoadoutFigures {
    std::string loadout;
    int runs = 0;
    int deaths = 0;
    Spread alive, kills, level, coins;
};

// The row of a run's summary object; false with `error` naming the missing or mistyped figure.
bool RowFromSummary(const nlohmann::ordered_json& summary, uint64_t seed, const std::string& loadout,
                    BatchRow& row, std::string& error);

std::string BatchCsv(const std::vector<BatchRow>& rows);

// The nearest-rank q-quantile (0..1) of the values; 0 for none.
double NearestRank(std::vector<double> values, double q);

// Per loadout, ranked (the best first).
std::vector<LoadoutFigures> RankLoadouts(const std::vector<BatchRow>& rows);
std::string BatchTable(const std::vector<LoadoutFigures>& ranked);

}  // namespace rt
