#include "game/loot/FinalWindow.h"

#include <gtest/gtest.h>

#include "tests/game/loot/LootRig.h"

namespace {

using loot_test::LootRun;

class EndOfRun : public LootRun {
protected:
    FinalWindow& window() { return *hud().finaWindow; }
    std::string Money() { return window().moneyText->text; }
    std::string Kills() { return window().counterText->text; }
    // Ends the run with these totals and lets the window's first frame pass.
    void Die(int coinTotal, int kills) {
        run().playerData->coins = coinTotal;
        run().playerData->enemiesKilled = kills;
        window().moneyText->text = "-";
        window().counterText->text = "-";
        hud().PlayerDie();
        scene.Step();
    }
};

// The labels hold for a second, rise truncated and never past the totals over the next second, and
// end on the exact totals.
TEST_F(EndOfRun, TheCountUpEndsExactlyOnTheTotals) {
    struct Case {
        int coins, kills;
    };
    for (const Case c : {Case{0, 0}, Case{250, 37}}) {
        SCOPED_TRACE(c.coins);
        scene.engine().LoadSceneNow("LootRun");  // a fresh window: its summary runs once
        scene.Step();
        Die(c.coins, c.kills);
        scene.StepSeconds(0.9f);
        EXPECT_EQ(Money(), "-");
        int lastMoney = 0, lastKills = 0, between = 0;
        for (int frame = 0; frame < 60; ++frame) {
            scene.Step();
            if (Money() == "-") continue;
            const int money = std::stoi(Money()), kills = std::stoi(Kills());
            EXPECT_GE(money, lastMoney);
            EXPECT_LE(money, c.coins);
            EXPECT_LE(kills, c.kills);
            between += money > 0 && money < c.coins ? 1 : 0;
            lastMoney = money;
            lastKills = kills;
        }
        EXPECT_EQ(lastMoney, c.coins);
        EXPECT_EQ(lastKills, c.kills);
        EXPECT_EQ(between > 20, c.coins > 0);
    }
}

// Earlier runs left 283 kills and 9 coins in the record: the window sums up this run (4 kills, no
// coins), not the lifetime totals.
TEST_F(EndOfRun, TheWindowShowsThisRunsShareNotTheLifetimeTotals) {
    PlayerData& record = *run().playerData;
    record.coins = 9;
    record.enemiesKilled = 283;
    record.SaveData();
    record.LoadData(LevelManager::playerPrefsKey, nullptr);  // a run starts on the stored record
    Die(9, 283 + 4);
    scene.StepSeconds(2.1f);
    EXPECT_EQ(Money(), "0");
    EXPECT_EQ(Kills(), "4");
    EXPECT_EQ(record.enemiesKilled, 287) << "the record keeps the lifetime total";
}

TEST_F(EndOfRun, ThePausedRunHoldsTheSummary) {
    eng::Time::setTimeScale(0);
    Die(250, 37);
    scene.StepSeconds(3.0f);
    EXPECT_EQ(Money(), "-");
    eng::Time::setTimeScale(1);
    scene.StepSeconds(1.5f);
    const std::string midway = Money();
    EXPECT_NE(midway, "-");
    EXPECT_NE(midway, "250");
    eng::Time::setTimeScale(0);
    scene.StepSeconds(2.0f);
    EXPECT_EQ(Money(), midway);
    eng::Time::setTimeScale(1);
    scene.StepSeconds(1.0f);
    EXPECT_EQ(Money(), "250");
    EXPECT_EQ(Kills(), "37");
}

// Restart replaces the designer's wiring and reloads the scene: a new run manager and HUD claim the
// singletons, at level 1 with the timer at 0:00, and the coins earned stay in the record.
TEST_F(EndOfRun, RestartReloadsTheSceneIntoAFreshRun) {
    int designerCalls = 0;
    window().restartButton->onClick.Add([&designerCalls] { ++designerCalls; });
    const eng::Handle<UI_MainManager> oldHud = &hud();
    const eng::Handle<LevelManager> oldRun = &run();
    hud().AddExp(15);  // level 2
    scene.StepSeconds(2.5f);
    ASSERT_EQ(hud().levelText->text, "Lvl 2");
    eng::Time::setTimeScale(1);
    Die(40, 3);
    window().restartButton->Press();
    EXPECT_EQ(designerCalls, 0);
    scene.Step();
    scene.Step();

    EXPECT_FALSE(oldHud);
    EXPECT_FALSE(oldRun);
    ASSERT_NE(UI_MainManager::Instance.get(), nullptr);
    EXPECT_EQ(hud().currentLevel, 0);
    EXPECT_EQ(hud().levelText->text, "Lvl 1");
    EXPECT_EQ(hud().timerText->text, "0:00");
    EXPECT_TRUE(hud().isPlayerAlive);
    EXPECT_FALSE(window().object().activeSelf());
    EXPECT_EQ(run().playerData->coins, 40);
    EXPECT_EQ(run().player.get(), scene.engine().FindByName("Player")->GetComponent<PlayerController>());
}

}  // namespace
