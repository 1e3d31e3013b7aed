/*
 * Keeps the record as a small JSON text and turns it back into checked values. Submit loads the
 * stored record, raises whichever member the run has beaten and writes both back; a run that beats
 * neither leaves the store untouched. Parse starts from zeros, so a refused member simply stays 0
 * and the other one is still read.
 */
#include "game/menu/BestRun.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

BestRun BestRun::Parse(std::string_view text) {
    BestRun best;
    if (text.empty()) return best;
    // With exceptions off, broken text gives a discarded value, which is not an object and so
    // fails the next check.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        eng::Log::Warning("BestRun: the stored entry is not a JSON object; no best run is known");
        return best;
    }
    if (const auto it = j.find("bestSeconds"); it != j.end()) {
        if (it->is_number() && std::isfinite(it->get<double>()) && it->get<double>() >= 0 &&
            it->get<double>() < 1e9)
            best.bestSeconds = it->get<float>();
        else
            eng::Log::Warning("BestRun: 'bestSeconds' is " + it->dump() + ", not a time in seconds; ignored");
    }
    if (const auto it = j.find("bestLevel"); it != j.end()) {
        // A fraction such as 12.0 is refused too, and the upper bound keeps the value within int.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 1000000)
            best.bestLevel = it->get<int>();
        else
            eng::Log::Warning("BestRun: 'bestLevel' is " + it->dump() + ", not a level; ignored");
    }
    return best;
}

BestRun BestRun::Load(const eng::PreferenceStore& store) {
    return Parse(store.GetString(kStoreKey));
}

std::string BestRun::ToJson() const {
    nlohmann::ordered_json j;
    j["bestSeconds"] = bestSeconds;
    j["bestLevel"] = bestLevel;
    return j.dump();
}

bool BestRun::Submit(eng::PreferenceStore& store, float seconds, int level) {
    BestRun best = Load(store);
    bool improved = false;
    // Infinity would beat every later time, and JSON cannot hold it. Equal values do not count as
    // better: a stored 120 s and level 9 against a run of 90 s and level 11 becomes 120 s and
    // level 11.
    if (std::isfinite(seconds) && seconds > best.bestSeconds) {
        best.bestSeconds = seconds;
        improved = true;
    }
    if (level > best.bestLevel) {
        best.bestLevel = level;
        improved = true;
    }
    if (!improved) return false;
    store.SetString(kStoreKey, best.ToJson());
    store.Save();
    return true;
}

// Drops the fraction: 125.9 gives 125 whole seconds and "2:05". Minutes run past 59, so 3725 gives
// "62:05"; negative, NaN and huge times give "0:00".
std::string BestRun::FormatTime(float seconds) {
    const long whole = seconds > 0 && seconds < 1e9f ? static_cast<long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}
