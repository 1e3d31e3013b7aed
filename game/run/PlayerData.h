// The player's persistent record: coins owned, enemies killed, achievements earned. A plain record
// kept as one JSON object under its key in the preference store, with its four fields by name in
// declaration order: key (string), coins (int), enemiesKilled (int), achievmentsList (string array).
//
// The run manager makes one per scene and loads it at creation. The run's totals are saved when the
// run ends and when the scene goes away (a restart or the program quitting), so coins and kills add
// up across runs; RunCoins and RunKills give what this run added. Loading keeps the stored
// achievements and the key the record was read from. A stored text that does not parse as the record
// is kept aside under "<key>.corrupt-<time>" before a fresh record replaces it.
//
// The game adds to the totals through AddCoins and AddKill, which saturate at the limits of int: a
// total at 2147483647 stays there instead of wrapping around to a negative number (the stored format
// stays a JSON integer that every version reads).
#pragma once

#include <string>
#include <vector>

namespace eng {
template <class T>
class TypeInfo;
}

class PlayerData {
public:
    struct InitPlayerData {
        int coins = 100;
        float MaxHP = 100;  // carried for stored data; nothing reads it

        static void Describe(eng::TypeInfo<InitPlayerData>& t);
    };

    std::string key;
    int coins = 0;
    int enemiesKilled = 0;
    std::vector<std::string> achievmentsList;

    PlayerData() { Init(nullptr); }

    void Init(const InitPlayerData* initData);
    void Copy(const PlayerData& _instance);
    void LoadData(const std::string& _key, const InitPlayerData* initData);
    void SaveData();
    void Reset(const std::string& _key, const InitPlayerData* initData);

    // Add to the totals, saturating; they return the new total.
    int AddCoins(int count);
    int AddKill();

    // What this run added since the record was loaded (or reset).
    int RunCoins() const { return Difference(coins, runStartCoins_); }
    int RunKills() const { return Difference(enemiesKilled, runStartKills_); }

    // The four stored fields only: the run-start marks are not part of the record.
    static void Describe(eng::TypeInfo<PlayerData>& t);

private:
    static int Difference(int now, int start);
    void MarkRunStart() {
        runStartCoins_ = coins;
        runStartKills_ = enemiesKilled;
    }
    int runStartCoins_ = 0;
    int runStartKills_ = 0;
};
