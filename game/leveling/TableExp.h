// A designer table of experience per level and a few economy numbers, with a CSV export. The run
// takes its level thresholds from the HUD, not from this table.
#pragma once

#include <string>
#include <vector>

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

struct TableExp {
    std::vector<int> countExperience;
    int percentForCoins = 50;
    int chanceHardCurrency = 0;
    int up_HealingAward = 0;
    int up_RepairgAward = 0;

    int MaxLevel() const { return static_cast<int>(countExperience.size()) - 1; }
    static std::string CsvHeader();
    std::string ToCsvString() const;

    static void Describe(eng::TypeInfo<TableExp>& t);
};
