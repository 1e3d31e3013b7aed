/*
 * Checks how the player's saved totals are loaded, added to, saved and reset through the shared
 * preference store. The tests load a record by key, change it through PlayerData, and then read
 * the stored text back with a separate JSON parser or a second PlayerData. Where a value has to
 * outlast a restart, the store is reopened in between, so the second load cannot lean on what the
 * first object held. The limits of an int and unreadable records are covered as well.
 */
#include "game/run/PlayerData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

namespace {

namespace fs = std::filesystem;

struct Store : ::testing::Test {
    // A fixture member, so it exists before the test body first touches the store and lasts until
    // the body has ended.
    eng::test::TempDataFolder data{"playerdata"};
    // Asked for at each use instead of being kept, because the tests reopen the shared store
    // midway.
    static eng::PreferenceStore& store() { return eng::PreferenceStore::Shared(); }
    // The stored record as an independent parser reads it.
    static nlohmann::ordered_json Stored(const std::string& key = "PlayerData") {
        // The ordered variant keeps the members as written, which the order check needs; plain
        // nlohmann::json sorts them by name. Text that is not JSON throws and so fails the test.
        return nlohmann::ordered_json::parse(store().GetString(key));
    }
};

TEST_F(Store, FirstStartWritesAZeroRecordWithTheFourMembersInOrder) {
    PlayerData data;
    // No SaveData follows: loading a missing record has to write it by itself.
    data.LoadData("PlayerData", nullptr);
    const auto j = Stored();
    ASSERT_TRUE(j.is_object());
    std::vector<std::string> names;
    for (auto it = j.begin(); it != j.end(); ++it) names.push_back(it.key());
    EXPECT_EQ(names, (std::vector<std::string>{"key", "coins", "enemiesKilled", "achievmentsList"}));
    EXPECT_EQ(j["key"], "PlayerData");
    // Checked apart from the value, since 0.0 would also compare equal to 0.
    EXPECT_TRUE(j["coins"].is_number_integer());
    EXPECT_EQ(j["coins"], 0);
    EXPECT_EQ(j["enemiesKilled"], 0);
    EXPECT_TRUE(j["achievmentsList"].is_array() && j["achievmentsList"].empty());

    // Init data only applies to a record that does not exist yet.
    PlayerData fresh;
    // A default init carries 100 coins, while a null one starts the record at 0.
    PlayerData::InitPlayerData init;
    fresh.LoadData("Other", &init);
    EXPECT_EQ(fresh.coins, 100);
}

TEST_F(Store, TotalsAddUpAcrossRunsAndAchievementsSurvive) {
    // The stored "key" differs on purpose from the key the record is stored under.
    store().SetString("PlayerData",
                      R"({"key":"Legacy","coins":40,"enemiesKilled":3,"achievmentsList":["boss","chest"]})");
    PlayerData run;
    run.LoadData("PlayerData", nullptr);
    EXPECT_EQ(run.key, "PlayerData");  // saves go back where the record was read from
    EXPECT_EQ(run.achievmentsList, (std::vector<std::string>{"boss", "chest"}));
    run.AddCoins(25);
    for (int i = 0; i < 7; ++i) run.AddKill();
    EXPECT_EQ(run.RunCoins(), 25);
    EXPECT_EQ(run.RunKills(), 7);
    run.SaveData();

    eng::PreferenceStore::ReopenShared();  // what the next start reads from disk
    PlayerData next;
    next.LoadData("PlayerData", nullptr);
    // 40 stored plus 25 added; likewise 3 + 7 = 10 kills. The per-run counts are not stored and
    // start again at 0.
    EXPECT_EQ(next.coins, 65);
    EXPECT_EQ(next.enemiesKilled, 10);
    EXPECT_EQ(next.RunKills(), 0);
    EXPECT_EQ(Stored()["achievmentsList"], nlohmann::ordered_json::array({"boss", "chest"}));
}

TEST_F(Store, TotalsAtTheLimitSaturateInsteadOfWrappingAround) {
    const std::string max = "2147483647", min = "-2147483648";
    store().SetString("PlayerData", R"({"key":"PlayerData","coins":)" + max + R"(,"enemiesKilled":)" + max +
                                        R"(,"achievmentsList":[]})");
    {
        PlayerData run;
        run.LoadData("PlayerData", nullptr);
        // The add functions return the new total. At the limit nothing is added, so the run's own
        // count stays 0 too.
        EXPECT_EQ(run.AddCoins(50), 2147483647);
        EXPECT_EQ(run.AddKill(), 2147483647);
        EXPECT_EQ(run.RunCoins(), 0);
        EXPECT_EQ(run.RunKills(), 0);
        run.SaveData();
    }
    eng::PreferenceStore::ReopenShared();
    PlayerData next;
    next.LoadData("PlayerData", nullptr);
    EXPECT_EQ(Stored()["coins"], 2147483647);
    EXPECT_EQ(Stored()["enemiesKilled"], 2147483647);
    EXPECT_EQ(next.AddCoins(-10), 2147483637);  // spending still works from the limit

    // The same at the other end, and what a run added never overflows either.
    store().SetString("PlayerData", R"({"coins":)" + min + "}");
    PlayerData low;
    low.LoadData("PlayerData", nullptr);
    EXPECT_EQ(low.AddCoins(-1), -2147483647 - 1);
    // -2147483648 + 2147483647 = -1, and the same amount again gives 2147483646, so neither step
    // is cut off.
    EXPECT_EQ(low.AddCoins(2147483647), -1);
    EXPECT_EQ(low.AddCoins(2147483647), 2147483646);
    EXPECT_EQ(low.RunCoins(), 2147483647);  // 2^32 - 2 added, shown as the most an int holds
}

TEST_F(Store, UnreadableRecordIsKeptAsideAndReplaced) {
    eng::test::LogCapture log;
    // Four ways to be unreadable: not JSON, not an object, coins that are no number, and coins
    // that are no whole number.
    const std::vector<std::string> broken = {"{not json", "[1,2]", R"({"coins":"many"})", R"({"coins":2.5})"};
    for (const std::string& text : broken) {
        store().SetString("PlayerData", text);
        PlayerData data;
        data.LoadData("PlayerData", nullptr);
        EXPECT_EQ(data.coins, 0) << text;
        EXPECT_EQ(Stored()["coins"], 0) << text;
    }
    int logged = 0;
    for (const auto& line : log.lines())
        logged += line.find("could not be read") != std::string::npos ? 1 : 0;
    // One line for each bad text.
    EXPECT_EQ(logged, 4);
    // Every bad text is still in the store, under a key of its own, after a restart.
    eng::PreferenceStore::ReopenShared();
    // Parsed straight from the file on disk, so the check does not rely on the store's own
    // reading.
    const auto file = nlohmann::json::parse(std::ifstream(eng::PreferenceStore::Shared().file()));
    std::vector<std::string> kept;
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key().rfind("PlayerData.corrupt-", 0) == 0) kept.push_back(it.value());
    // The order of the keys need not follow the order in which the texts were set, so both lists
    // are sorted before they are compared.
    std::sort(kept.begin(), kept.end());
    auto expected = broken;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

TEST_F(Store, ResetClearsAndSavesUnderTheClearedKey) {
    PlayerData data;
    data.LoadData("PlayerData", nullptr);
    // Saved first, so the zero found below shows that Reset wrote over an existing record without
    // a separate SaveData.
    data.coins = 500;
    data.achievmentsList.push_back("x");
    data.SaveData();
    data.Reset("PlayerData", nullptr);
    EXPECT_EQ(Stored()["coins"], 0);
    EXPECT_TRUE(Stored()["achievmentsList"].empty());
}

}  // namespace
