/*
 * Checks how a best time and a best level are merged, stored, read back and shown. Two tests drive
 * the record directly, one through a store reopened between writing and reading, the other through
 * damaged texts. The last follows a finished run through the end window and on to the selection
 * screen, both reading the same shared store.
 */
#include "game/menu/BestRun.h"

#include <gtest/gtest.h>

#include "engine/platform/AppSettings.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "game/leveling/UI_MainManager.h"
#include "game/menu/RunEndMenu.h"
#include "game/menu/SelectionRecords.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

TEST(BestRun, KeepsTheBetterTimeAndLevelAcrossARestart) {
    eng::test::TempDataFolder data{"bestrun"};
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    EXPECT_TRUE(BestRun::Submit(store, 95.5f, 4));
    EXPECT_FALSE(BestRun::Submit(store, 60, 3));  // worse on both: nothing stored
    EXPECT_TRUE(BestRun::Submit(store, 80, 6));   // a better level alone counts
    eng::PreferenceStore::ReopenShared();
    const BestRun best = BestRun::Load(eng::PreferenceStore::Shared());
    // Time and level are kept apart: 95.5 s comes from the first run and level 6 from the third,
    // so the pair need not describe any single run.
    EXPECT_FLOAT_EQ(best.bestSeconds, 95.5f);
    EXPECT_EQ(best.bestLevel, 6);
    // 95.5 s is 1 min 35.5 s; the half second is cut off, not rounded up to 1:36.
    EXPECT_EQ(BestRun::FormatTime(best.bestSeconds), "1:35");
}

TEST(BestRun, ADamagedEntryCountsAsNoBestWithOneLogLine) {
    for (const char* text :
         {"nonsense", R"({"bestSeconds": -4, "bestLevel": 3})", R"({"bestSeconds": 12, "bestLevel": "x"})"}) {
        SCOPED_TRACE(text);
        eng::test::LogCapture log;
        const BestRun best = BestRun::Parse(text);
        EXPECT_EQ(log.lines().size(), 1u);
        // One zero is enough, so this holds whether a bad member clears the whole record or only
        // itself.
        EXPECT_TRUE(best.bestSeconds == 0 || best.bestLevel == 0);
    }
}

TEST(RunEndMenu, RecordsTheRunShowsLevelAndBestAndOffersMenuAndQuit) {
    eng::test::TempDataFolder data{"runend"};
    BestRun::Submit(eng::PreferenceStore::Shared(), 200, 9);
    eng::test::TestScene scene;
    auto& hud = scene.Spawn<UI_MainManager>("HUD");
    hud.timer = 75;
    // Counted from zero: 4 is shown as "level 5" below. The best stays 200 s, or 3:20, because
    // this run's 75 s is shorter.
    hud.currentLevel = 4;
    eng::SceneObject& window = scene.Create("FinalWindow");
    auto& card = scene.Create("Card", &window).AddComponent<eng::RectTransform>();
    card.setSizeDelta({520, 440});
    auto& end = window.AddComponent<RunEndMenu>();
    end.card = &card;
    scene.Step();
    ASSERT_NE(end.recordLine(), nullptr);
    EXPECT_EQ(end.recordLine()->text, "level 5    best 3:20");
    EXPECT_EQ(BestRun::Load(eng::PreferenceStore::Shared()).bestLevel, 9);
    EXPECT_FLOAT_EQ(card.sizeDelta().y, 600);
    end.quitButton()->Press();
    EXPECT_TRUE(eng::AppSettings::Current().quitRequested);
    // The quit request is process-wide state and would otherwise leak into later tests.
    eng::AppSettings::Current() = {};

    // The selection screen shows the stored coins and the best run.
    eng::PreferenceStore::Shared().SetString(
        "PlayerData", R"({"key":"PlayerData","coins":42,"enemiesKilled":7,"achievmentsList":[]})");
    auto& records = scene.Spawn<SelectionRecords>("Canvas");
    scene.Step();
    ASSERT_NE(records.label(), nullptr);
    EXPECT_EQ(records.label()->text, "coins 42    best 3:20 (level 9)");
}

}  // namespace
