/*
 * Moves the player's totals between memory and the preference store and keeps their arithmetic
 * inside the range of int. LoadData ends in one of two ways: a readable text is copied in, or a
 * fresh record is initialized and saved at once. Both paths, like Reset, set the run-start marks
 * again, so the run's gains count from that moment. Changes to the totals stay in memory until
 * SaveData.
 */
#include "game/run/PlayerData.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/RecordJson.h"
#include "engine/reflect/TypeRegistry.h"

void PlayerData::Describe(eng::TypeInfo<PlayerData>& t) {
    t.Field("key", &PlayerData::key);
    t.Field("coins", &PlayerData::coins);
    t.Field("enemiesKilled", &PlayerData::enemiesKilled);
    t.Field("achievmentsList", &PlayerData::achievmentsList);
}

void PlayerData::InitPlayerData::Describe(eng::TypeInfo<InitPlayerData>& t) {
    t.Field("coins", &InitPlayerData::coins);
    t.Field("MaxHP", &InitPlayerData::MaxHP);
}

namespace {
// Callers compute in 64 bits and narrow only here: 2147483640 coins plus 100 becomes 2147483647,
// where an int sum would overflow, which is undefined.
int Saturate(int64_t v) {
    return static_cast<int>(
        std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

int PlayerData::AddCoins(int count) {
    coins = Saturate(int64_t{coins} + count);
    return coins;
}

int PlayerData::AddKill() {
    enemiesKilled = Saturate(int64_t{enemiesKilled} + 1);
    return enemiesKilled;
}

int PlayerData::Difference(int now, int start) {
    return Saturate(int64_t{now} - start);
}

// Leaves key alone, so LoadData and Reset set it themselves before saving. Without initData the
// coins start at 0; a default InitPlayerData gives 100.
void PlayerData::Init(const InitPlayerData* initData) {
    coins = 0;
    enemiesKilled = 0;
    achievmentsList = {};
    if (initData != nullptr) {
        coins = initData->coins;
        enemiesKilled = 0;
    }
    MarkRunStart();
}

void PlayerData::Copy(const PlayerData& _instance) {
    key = _instance.key;
    coins = _instance.coins;
    enemiesKilled = _instance.enemiesKilled;
    // The stored achievements are the player's: dropping them here would erase them at the next save.
    achievmentsList = _instance.achievmentsList;
    // The marks must follow the new totals: loading 500 coins makes RunCoins 0, not 500.
    MarkRunStart();
}

void PlayerData::LoadData(const std::string& _key, const InitPlayerData* initData) {
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    const std::string text = store.GetString(_key);
    if (!text.empty()) {
        if (auto parsed = eng::RecordJson::Parse<PlayerData>(text)) {
            Copy(*parsed);
            // Saves go back under the key the record was read from, whatever the stored member says.
            key = _key;
            return;
        }
        // Keep the unreadable text before the fresh record replaces it.
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", std::localtime(&now));
        std::string aside = _key + ".corrupt-" + stamp;
        // Two failures within the same second would share a name, so a taken one gets -2, then -3,
        // until it is free and no earlier copy is overwritten.
        for (int n = 2; store.HasKey(aside); ++n)
            aside = _key + ".corrupt-" + stamp + "-" + std::to_string(n);
        // Only set here; the Save inside SaveData below covers this copy together with the fresh
        // record.
        store.SetString(aside, text);
        eng::Log::Warning("The stored player record '" + _key + "' could not be read; it was kept as '" +
                          aside + "' and a new record was started");
    }
    key = _key;
    Init(initData);
    SaveData();
}

void PlayerData::SaveData() {
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    store.SetString(key, eng::RecordJson::Write(*this));
    store.Save();
}

void PlayerData::Reset(const std::string& _key, const InitPlayerData* initData) {
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    store.DeleteKey(_key);
    store.Save();
    Init(initData);
    key = _key;  // the fresh record lives under the key that was cleared
    SaveData();
}
