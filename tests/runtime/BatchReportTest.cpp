/*
 * Follows batch results from one run's JSON summary to a row, and from rows to CSV text,
 * quantiles, a loadout ranking and a printed table. The parsing test feeds JSON text in, while the
 * CSV and ranking tests build their rows by hand. Expected texts are compared literally, so a
 * change to a column, an error message or the rounding shows up here.
 */
#include "runtime/BatchReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace rt {
namespace {

BatchRow Row(uint64_t seed, const std::string& loadout, double alive, bool died, double kills) {
    BatchRow r;
    r.seed = seed;
    r.loadout = loadout;
    r.aliveSeconds = alive;
    r.died = died;
    r.kills = kills;
    return r;
}

TEST(BatchReport, ReadsASummaryAndRefusesAnIncompleteOne) {
    const auto summary = nlohmann::ordered_json::parse(
        R"({"alive_seconds": 61.5, "died": true, "kills": 40, "level": 5, "coins_run": 12,
            "kills_by_weapon": {"Pistol": 30, "Shotgun": 10}, "damage_by_weapon": {"Pistol": 900.5}})");
    BatchRow row;
    std::string error;
    ASSERT_TRUE(RowFromSummary(summary, 9, "Gunner", row, error)) << error;
    EXPECT_EQ(row.seed, 9u);
    EXPECT_DOUBLE_EQ(row.aliveSeconds, 61.5);
    EXPECT_TRUE(row.died);
    EXPECT_DOUBLE_EQ(row.killsByWeapon.at("Shotgun"), 10);
    EXPECT_DOUBLE_EQ(row.damageByWeapon.at("Pistol"), 900.5);

    // Each text breaks one thing, and the error must name it. A 1 is not accepted for 'died', nor
    // a string for 'kills': types are checked, not converted.
    const std::pair<const char*, const char*> broken[] = {
        {R"({"died": true, "kills": 1, "level": 1, "coins_run": 0})",
         "the summary has no number 'alive_seconds'"},
        {R"({"alive_seconds": 1, "died": 1, "kills": 1, "level": 1, "coins_run": 0})",
         "the summary has no true or false 'died'"},
        {R"({"alive_seconds": 1, "died": false, "kills": "many", "level": 1, "coins_run": 0})",
         "the summary has no number 'kills'"},
        {R"({"alive_seconds": 1, "died": false, "kills": 1, "level": 1, "coins_run": 0, "kills_by_weapon": [1]})",
         "the summary's 'kills_by_weapon' is not an object of weapon names to numbers"},
        {R"([1, 2])", "the summary is not a JSON object"},
    };
    for (const auto& [text, message] : broken) {
        EXPECT_FALSE(RowFromSummary(nlohmann::ordered_json::parse(text), 1, "x", row, error)) << text;
        EXPECT_EQ(error, message);
    }
}

TEST(BatchReport, CsvHasAColumnPairPerWeaponAndQuotesWhatNeedsIt) {
    BatchRow a = Row(1, "Gunner", 30.25, true, 12);
    a.level = 3;
    a.coins = 4;
    a.killsByWeapon = {{"Pistol", 12}};
    a.damageByWeapon = {{"Pistol", 300}};
    BatchRow b = Row(2, "Odd, \"name\"", 40, false, 5);
    b.killsByWeapon = {{"Mortar", 5}};
    // Weapon columns are the union over all rows, sorted by name, so Mortar precedes Pistol
    // although Pistol comes first in the rows. A weapon missing from a row gives 0 in both its
    // columns, and quotes inside a quoted name are doubled.
    EXPECT_EQ(BatchCsv({a, b}),
              "seed,loadout,alive_seconds,died,kills,level,coins,damage_Mortar,kills_Mortar,damage_Pistol,"
              "kills_Pistol\n"
              "1,Gunner,30.25,1,12,3,4,0,0,300,12\n"
              "2,\"Odd, \"\"name\"\"\",40,0,5,0,0,0,5,0,0\n");
    EXPECT_EQ(BatchCsv({}), "seed,loadout,alive_seconds,died,kills,level,coins\n");
}

TEST(BatchReport, NearestRankQuantiles) {
    EXPECT_EQ(NearestRank({}, 0.5), 0);
    EXPECT_EQ(NearestRank({7}, 0.1), 7);
    // Unsorted on purpose: the rank indexes the sorted values, counted from 0, as round(q * (n -
    // 1)). For 0.9 that is round(8.1) = 8, the value 9.
    const std::vector<double> ten = {10, 1, 9, 2, 8, 3, 7, 4, 6, 5};
    EXPECT_EQ(NearestRank(ten, 0.1), 2);  // rank round(0.9) = 1
    EXPECT_EQ(NearestRank(ten, 0.5), 6);  // rank round(4.5) = 5
    EXPECT_EQ(NearestRank(ten, 0.9), 9);
}

TEST(BatchReport, RanksByDeathsThenKillsThenSurvival) {
    std::vector<BatchRow> rows;
    for (uint64_t s = 1; s <= 4; ++s) {
        rows.push_back(Row(s, "Fragile", 20.0 + s, true, 50));  // always dies
        rows.push_back(Row(s, "Tough", 60, false, 10.0 + s));   // lives, few kills
        rows.push_back(Row(s, "Strong", 59, false, 40.0 + s));  // lives, more kills
        rows.push_back(Row(s, "Lucky", 60, s == 1, 40.0 + s));  // died once
    }
    const auto ranked = RankLoadouts(rows);
    ASSERT_EQ(ranked.size(), 4u);
    // Strong and Tough never die, so kills decide: 41 to 44 beat 11 to 14, although Tough survives
    // a second longer. Lucky matches Strong's kills but its one death puts it below Tough, and
    // Fragile's 50 kills can't make up for four deaths.
    EXPECT_EQ(ranked[0].loadout, "Strong");
    EXPECT_EQ(ranked[1].loadout, "Tough");
    EXPECT_EQ(ranked[2].loadout, "Lucky");
    EXPECT_EQ(ranked[3].loadout, "Fragile");
    EXPECT_EQ(ranked[3].deaths, 4);
    EXPECT_EQ(ranked[3].runs, 4);
    // Fragile's times are 21, 22, 23 and 24, so the ranks are round(0.3) = 0, round(1.5) = 2 and
    // round(2.7) = 3.
    EXPECT_DOUBLE_EQ(ranked[3].alive.p10, 21);
    EXPECT_DOUBLE_EQ(ranked[3].alive.median, 23);
    EXPECT_DOUBLE_EQ(ranked[3].alive.p90, 24);

    const std::string table = BatchTable(ranked);
    EXPECT_NE(table.find("rank"), std::string::npos);
    EXPECT_NE(table.find("1    Strong"), std::string::npos) << table;
    EXPECT_NE(table.find("23.0 (21.0..24.0)"), std::string::npos) << table;
}

}  // namespace
}  // namespace rt
