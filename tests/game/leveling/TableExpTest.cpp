/*
 * Checks the CSV header and row text of a default-built and then filled table, and the level limit
 * derived from countExperience.
 */
#include "game/leveling/TableExp.h"

#include <gtest/gtest.h>

namespace {

TEST(TableExp, CsvHeaderAndRowAreWrittenAsTheyAre) {
    EXPECT_EQ(TableExp::CsvHeader(),
              "MissionName, percentForCoins, chanceHardCurrency, up_HealingAward, up_RepairgAward, "
              "countExperience, \n");

    TableExp table;
    table.percentForCoins = 50;
    table.chanceHardCurrency = 5;
    table.up_HealingAward = 7;  // not part of the row
    table.countExperience = {10, 20};
    EXPECT_EQ(table.ToCsvString(), "50, 5, 10, 20");
    // MaxLevel is the last index of countExperience: two entries give 1, none give -1.
    EXPECT_EQ(table.MaxLevel(), 1);

    table.countExperience.clear();
    EXPECT_EQ(table.ToCsvString(), "50, 5");
    EXPECT_EQ(table.MaxLevel(), -1);
}

}  // namespace
