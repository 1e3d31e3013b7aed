// The player's best run: the longest time survived and the highest level reached, kept in the
// preference store under "BestRun" beside the player record. Submit() keeps the better of each and
// saves when either improved. A stored entry that is damaged (not a JSON object, or a member of the
// wrong kind or negative) counts as no best for that member, with one log line, and is replaced at
// the next improvement.
#pragma once

#include <string>
#include <string_view>

namespace eng {
class PreferenceStore;
}

struct BestRun {
    static constexpr const char* kStoreKey = "BestRun";

    float bestSeconds = 0;
    int bestLevel = 0;

    static BestRun Load(const eng::PreferenceStore& store);
    static BestRun Parse(std::string_view text);
    std::string ToJson() const;
    // Keeps the better time and the better level; saves and returns true when either improved.
    static bool Submit(eng::PreferenceStore& store, float seconds, int level);
    // "m:ss", as the HUD's timer writes it.
    static std::string FormatTime(float seconds);
};
