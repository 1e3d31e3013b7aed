/*
 * Tests the HUD that turns experience into level-ups, runs the play timer and closes the run when
 * the player dies. AddExp compares the total with the current level's threshold and, on a
 * level-up, pauses time, opens a window or panel and relabels, all within the call; the bar's
 * target follows on the next frame. Hud wires a bare HUD with a bar and labels, and HudRun adds a
 * run manager, an info panel and a final window. The HUD instance, the level-up window and the
 * time scale are static, so they are reset around each test.
 */
#include "game/leveling/UI_MainManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Time.h"
#include "game/leveling/LevelingManager.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;

// A level-up window that shows its offers: it stays open and leaves the run paused.
class OfferingWindow : public Leveling_UI_LevelupWindow {
protected:
    // The empty override keeps the base class's own OnEnable from running, so nothing here touches
    // the time scale.
    void OnEnable() override {}
};

// A level-up window that has nothing to offer: it resumes the run as soon as it is shown.
class EmptyOfferWindow : public Leveling_UI_LevelupWindow {
protected:
    // This works only if the HUD pauses before it shows the window; a pause set afterwards would
    // overwrite the 1 and leave the run stopped.
    void OnEnable() override { eng::Time::setTimeScale(1); }
};

struct Hud : ::testing::Test {
    std::unique_ptr<eng::test::TestScene> scene;
    UI_MainManager* hud = nullptr;
    SlopedSlider* bar = nullptr;
    eng::Text* timerLabel = nullptr;
    eng::Text* levelLabel = nullptr;
    eng::Text* killLabel = nullptr;

    void SetUp() override {
        // Must come before the HUD is spawned, because a HUD that finds another one registered
        // removes itself.
        ResetStatics();
        scene = std::make_unique<eng::test::TestScene>();
        hud = &scene->Spawn<UI_MainManager>("HUD");
        bar = &scene->Spawn<SlopedSlider>("ExpBar");
        bar->fillImage = &bar->object().AddComponent<eng::Image>();
        timerLabel = &scene->Spawn<eng::Text>("Timer");
        levelLabel = &scene->Spawn<eng::Text>("Level");
        killLabel = &scene->Spawn<eng::Text>("Kills");
        levelLabel->text = "Lvl 1";
        hud->expSlider = bar;
        hud->timerText = timerLabel;
        hud->levelText = levelLabel;
        hud->enemyCounterText = killLabel;
    }
    void TearDown() override {
        // The scene ends before the statics are reset, so nothing its objects do while being
        // destroyed can leak into the next test.
        scene.reset();
        ResetStatics();
    }
    static void ResetStatics() {
        UI_MainManager::Instance = nullptr;
        LevelingManager::LevelupWindow = nullptr;
        eng::Time::setTimeScale(1);
    }
    // Inactive panels, one per level index.
    void AddPanels(int count) {
        for (int i = 0; i < count; ++i) {
            eng::SceneObject& panel = scene->Create("Reward" + std::to_string(i));
            panel.SetActive(false);
            hud->rewardPanels.emplace_back(&panel);
        }
    }
    bool PanelShown(int i) const { return hud->rewardPanels[static_cast<size_t>(i)]->activeSelf(); }
};

TEST_F(Hud, ReachingTheThresholdPausesOpensTheLevelsPanelAndRelabels) {
    hud->levelsExp = {10, 20};
    AddPanels(2);
    scene->Step();
    EXPECT_EQ(killLabel->text, "0");

    hud->AddExp(9.5f);
    scene->Step();
    EXPECT_EQ(hud->currentLevel, 0);
    EXPECT_FLOAT_EQ(bar->destoValue, 0.95f);
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(PanelShown(0));

    // 9.5 + 0.5 is exactly 10, so reaching the threshold is enough. No frame is stepped before the
    // checks: AddExp does all of this itself.
    hud->AddExp(0.5f);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_TRUE(PanelShown(0));
    EXPECT_FALSE(PanelShown(1));
    EXPECT_EQ(hud->currentLevel, 1);
    EXPECT_FLOAT_EQ(hud->currentExp, 0);
    // currentLevel counts from 0 and the label from 1, so level 1 reads "Lvl 2".
    EXPECT_EQ(levelLabel->text, "Lvl 2");
    EXPECT_TRUE(bar->locked);  // the bar fills to the top

    hud->ResetTime();
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(Hud, SurplusCarriesOverAndTheNextGainLevelsUpAgain) {
    hud->levelsExp = {10, 20, 30};
    AddPanels(3);
    // One call gives at most one level: 35 - 10 leaves 25, although that already exceeds the next
    // threshold of 20.
    hud->AddExp(35);
    EXPECT_EQ(hud->currentLevel, 1);
    EXPECT_FLOAT_EQ(hud->currentExp, 25);
    scene->Step();
    // The target is 25 / 20, passed on without being capped at 1.
    EXPECT_FLOAT_EQ(bar->destoValue, 1.25f);

    // Even a gain of 0 checks the threshold, so the waiting surplus is spent: 25 - 20 leaves 5.
    hud->AddExp(0);
    EXPECT_EQ(hud->currentLevel, 2);
    EXPECT_FLOAT_EQ(hud->currentExp, 5);
    EXPECT_EQ(levelLabel->text, "Lvl 3");
    EXPECT_TRUE(PanelShown(1));
    scene->Step();
    EXPECT_FLOAT_EQ(bar->destoValue, 5.0f / 30.0f);
}

TEST_F(Hud, PastTheLastThresholdLevelsKeepComingAtTheLastCost) {
    hud->levelsExp = {10};
    AddPanels(1);
    ASSERT_NO_THROW(hud->AddExp(10));
    EXPECT_EQ(eng::Time::timeScale(), 0);
    hud->ResetTime();

    // Level 1 has no entry in levelsExp, so the last entry, 10, is used again; 9 stays short of it
    // and 1 more reaches it.
    ASSERT_NO_THROW(hud->AddExp(9));
    EXPECT_EQ(hud->currentLevel, 1);  // the second level also costs 10
    ASSERT_NO_THROW(hud->AddExp(1));
    EXPECT_EQ(hud->currentLevel, 2);
    EXPECT_FLOAT_EQ(hud->currentExp, 0);
    EXPECT_EQ(levelLabel->text, "Lvl 3");
    // No panel for that level: nothing could end a pause, so the run keeps going.
    EXPECT_EQ(eng::Time::timeScale(), 1);
    scene->Step();
    EXPECT_FLOAT_EQ(bar->destoValue, 0);
}

TEST_F(Hud, DegenerateThresholdsNeverTurnTheBarNaN) {
    struct Case {
        std::vector<float> levels;
        float gain;
        int levelAfter;
        float ratio;
    };
    const Case cases[] = {
        {{}, 5, 0, 0},      // no thresholds: never a level-up, an empty bar
        {{0, 0}, 0, 1, 1},  // a free level: every gain is a level-up, the bar is full
        {{-3}, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The cases share one HUD, so level and experience are set back before each gain.
        hud->levelsExp = c.levels;
        hud->currentLevel = 0;
        hud->currentExp = 0;
        hud->AddExp(c.gain);
        EXPECT_EQ(hud->currentLevel, c.levelAfter);
        // Several frames give a NaN target time to spread into currentValue and the image's fill,
        // which are checked below.
        scene->Step(5);
        EXPECT_FLOAT_EQ(bar->destoValue, c.ratio);
        EXPECT_FALSE(std::isnan(bar->currentValue));
        EXPECT_FALSE(std::isnan(bar->fillImage->fillAmount()));
    }
}

TEST_F(Hud, ARegisteredWindowIsOpenedInsteadOfThePanels) {
    hud->levelsExp = {10, 10, 10};
    AddPanels(3);
    eng::SceneObject& holder = scene->Create("LevelupWindow");
    auto& window = holder.AddComponent<OfferingWindow>();
    // Starts inactive, so that an active holder afterwards proves the level-up opened it.
    holder.SetActive(false);
    LevelingManager::LevelupWindow = &window;

    hud->AddExp(10);
    EXPECT_TRUE(holder.activeSelf());
    EXPECT_FALSE(PanelShown(0));
    EXPECT_EQ(eng::Time::timeScale(), 0);

    // A window that closes at once for lack of offers leaves the run running.
    hud->ResetTime();
    eng::SceneObject& emptyHolder = scene->Create("EmptyWindow");
    auto& empty = emptyHolder.AddComponent<EmptyOfferWindow>();
    emptyHolder.SetActive(false);
    LevelingManager::LevelupWindow = &empty;
    hud->AddExp(10);
    EXPECT_TRUE(emptyHolder.activeSelf());
    EXPECT_EQ(eng::Time::timeScale(), 1);

    // Once the window is gone the panels serve again.
    scene->engine().Destroy(emptyHolder);
    // LevelupWindow is not cleared by hand: once this step has passed, the destroyed window must
    // no longer count as registered.
    scene->Step();
    hud->AddExp(10);
    // Level-ups shown by a window advance currentLevel too, so the third one opens panel 2 and not
    // panel 0.
    EXPECT_TRUE(PanelShown(2));
    EXPECT_EQ(eng::Time::timeScale(), 0);
}

TEST_F(Hud, TimerShowsWholeMinutesAndPaddedSeconds) {
    eng::Time::setTimeScale(0);  // the timer moves only where the test puts it
    // Seconds are cut, not rounded (75.9 gives 1:15), and minutes run on past an hour (3600 gives
    // 60:00).
    const std::pair<float, const char*> cases[] = {
        {0, "0:00"}, {59.9f, "0:59"}, {60, "1:00"}, {75.9f, "1:15"}, {600, "10:00"}, {3600, "60:00"},
    };
    for (const auto& [seconds, text] : cases) {
        hud->timer = seconds;
        scene->Step();
        EXPECT_EQ(timerLabel->text, text) << seconds;
    }
}

TEST_F(Hud, PausedTimeIsNotCounted) {
    scene->Step(50);  // 1 s of play
    eng::Time::setTimeScale(0);
    scene->Step(200);
    EXPECT_NEAR(hud->timer, 1.0f, 0.03f);
    eng::Time::setTimeScale(1);
    scene->Step(50);
    EXPECT_NEAR(hud->timer, 2.0f, 0.03f);
    // A timer still just short of 2 s reads 0:01, because the fraction is dropped.
    EXPECT_EQ(timerLabel->text, "0:01");
}

TEST_F(Hud, ASecondHudRemovesItselfAndTheFirstStaysRegistered) {
    UI_MainManager& second = scene->Spawn<UI_MainManager>("HUD2");
    // The handle turns empty when its object is destroyed, so the check never touches the dead HUD
    // through the reference.
    eng::Handle<UI_MainManager> secondHandle = &second;
    scene->Step();
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(UI_MainManager::Instance.get(), hud);
}

TEST_F(Hud, AHudWithNothingWiredNeverFails) {
    // Unregisters the fixture's HUD; otherwise the bare one would remove itself as a second HUD.
    UI_MainManager::Instance = nullptr;
    UI_MainManager& bare = scene->Spawn<UI_MainManager>("BareHUD");
    bare.levelsExp = {1};
    bare.infoPanel = &scene->Spawn<UI_InfoPanel>("Panel");  // no label, no run manager
    bare.finaWindow = &scene->Spawn<FinalWindow>("Final");  // no label
    scene->Step();
    bare.AddExp(5);
    bare.PlayerDie();
    scene->Step();
    EXPECT_EQ(bare.currentLevel, 1);
    EXPECT_FALSE(bare.isPlayerAlive);
}

struct HudRun : Hud {
    eng::test::TempDataFolder data{"hud"};  // Hud's TearDown ends the scene before this goes
    LevelManager* run = nullptr;
    FinalWindow* final = nullptr;
    UI_InfoPanel* panel = nullptr;
    eng::Text* coinsLabel = nullptr;

    void SetUp() override {
        Hud::SetUp();
        run = &scene->Spawn<LevelManager>("Run");
        final = &scene->Spawn<FinalWindow>("FinalWindow");
        final->timerText = &scene->Spawn<eng::Text>("FinalTimer");
        // Closed at first, so the death test can tell that PlayerDie opened it.
        final->object().SetActive(false);
        panel = &scene->Spawn<UI_InfoPanel>("InfoPanel");
        coinsLabel = &scene->Spawn<eng::Text>("Coins");
        panel->coinsTMP = coinsLabel;
        hud->finaWindow = final;
        hud->infoPanel = panel;
        hud->levelsExp = {10};
    }
};

TEST_F(HudRun, FirstFrameShowsTheRecordsCoinsAndGemsRefreshThem) {
    run->playerData->coins = 42;
    scene->Step();
    EXPECT_EQ(coinsLabel->text, "42");
    run->playerData->coins += 3;
    // The label does not follow a later change of coins by itself here; whoever changes them calls
    // this.
    panel->UpdateCoinsUI();
    EXPECT_EQ(coinsLabel->text, "45");
}

TEST_F(HudRun, DeathFreezesTheTimerOpensTheFinalWindowAndStoresTheRecord) {
    scene->Step(3755);  // 75.1 s
    run->playerData->coins = 17;
    run->playerData->enemiesKilled = 9;
    hud->PlayerDie();
    EXPECT_EQ(timerLabel->text, "1:15");
    // No frame passes after PlayerDie, so the final window gets its time and is opened within that
    // call.
    EXPECT_EQ(final->timerText->text, "1:15");
    EXPECT_TRUE(final->object().activeSelf());

    // The record is on disk now, before the scene goes away.
    eng::PreferenceStore::ReopenShared();
    PlayerData stored;
    stored.LoadData(LevelManager::playerPrefsKey, nullptr);
    EXPECT_EQ(stored.coins, 17);
    EXPECT_EQ(stored.enemiesKilled, 9);

    // The timer stands still; the bar keeps following experience, but no level-up comes any more.
    const float frozen = hud->timer;
    // 15 is above the threshold of 10 and would be a level-up for a living player. After death the
    // total just grows, giving a bar target of 15 / 10.
    hud->AddExp(15);
    scene->Step(100);
    EXPECT_EQ(hud->timer, frozen);
    EXPECT_EQ(timerLabel->text, "1:15");
    EXPECT_EQ(hud->currentLevel, 0);
    EXPECT_FLOAT_EQ(hud->currentExp, 15);
    EXPECT_FLOAT_EQ(bar->destoValue, 1.5f);
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

}  // namespace
