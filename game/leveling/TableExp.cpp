#include "game/leveling/TableExp.h"

#include "engine/reflect/TypeRegistry.h"

void TableExp::Describe(eng::TypeInfo<TableExp>& t) {
    t.Field("countExperience", &TableExp::countExperience);
    t.Field("percentForCoins", &TableExp::percentForCoins);
    t.Field("chanceHardCurrency", &TableExp::chanceHardCurrency);
    t.Field("up_HealingAward", &TableExp::up_HealingAward);
    t.Field("up_RepairgAward", &TableExp::up_RepairgAward);
}

std::string TableExp::CsvHeader() {
    // The mission name first, the table's own numbers by field name, the experience list last.
    std::string header = "MissionName, ";
    for (const eng::FieldInfo* field : eng::TypeOf<TableExp>()->Fields()) {
        if (field->name == "countExperience") continue;
        header += field->name;
        header += ", ";
    }
    header += "countExperience, \n";
    return header;
}

std::string TableExp::ToCsvString() const {
    // The row holds the coin percentage, the hard-currency chance and the experience per level.
    std::string row = std::to_string(percentForCoins) + ", " + std::to_string(chanceHardCurrency) + ", ";
    for (const int exp : countExperience) {
        row += std::to_string(exp);
        row += ", ";
    }
    row.resize(row.size() - 2);
    return row;
}
