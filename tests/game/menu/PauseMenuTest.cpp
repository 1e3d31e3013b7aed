#include "game/menu/PauseMenu.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/AppSettings.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Time.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"
#include "game/leveling/UI_DamageNumbers.h"
#include "game/leveling/UI_MainManager.h"
#include "game/menu/GameSettings.h"
#include "tests/game/leveling/LevelingRig.h"
#include "tests/support/TempDataFolder.h"

namespace {

using eng::KeyCode;
using leveling_test::Item;

// A run with a pause menu and a level-up window with three choice buttons and items to offer.
class PauseMenuTest : public leveling_test::LevelingRig {
protected:
    eng::test::TempDataFolder data{"pause"};
    eng::Input* input = nullptr;
    PauseMenu* pause = nullptr;
    Leveling_UI_LevelupWindow* window = nullptr;

    void SetUp() override {
        LevelingRig::SetUp();
        GameSettings::ReloadCurrent();
        input = &scene->engine().AddSystem<eng::Input>();
        catalogue->Weapons = {Item("A", 3), Item("B", 3), Item("C", 3), Item("D", 3)};
        AddManager();
        eng::SceneObject& root = scene->Create("LevelupWindow");
        window = &root.AddComponent<Leveling_UI_LevelupWindow>();
        for (int i = 0; i < 3; ++i)
            window->Buttons.emplace_back(&scene->Create("Choice", &root).AddComponent<eng::Button>());
        auto& pad = root.AddComponent<MenuNavigator>();
        for (const auto& b : window->Buttons) pad.buttons.push_back(b);
        pad.pausable = true;
        root.SetActive(false);
        manager->SceneLevelupWindow = window;
        AddCharacter();
        pause = &scene->Spawn<PauseMenu>("HUD");
        scene->Step();
    }
    void TearDown() override {
        LevelingRig::TearDown();
        eng::Time::setTimeScale(1);
        eng::AppSettings::Current() = {};
        GameSettings::Current() = {};
        UI_DamageNumbers::Enabled = true;
    }
    void Tap(KeyCode key) {
        input->KeyDown(key);
        scene->Step();
        input->KeyUp(key);
        scene->Step();
    }
    void LevelUp() {
        eng::Time::setTimeScale(0);
        window->object().SetActive(true);
        scene->Step();
    }
    bool shown() const { return pause->choice(PauseMenu::Resume)->object().activeInHierarchy(); }
};

TEST_F(PauseMenuTest, EscapeStartAndTheButtonPauseAndResume) {
    for (KeyCode key : {KeyCode::Escape, KeyCode::GamepadStart}) {
        SCOPED_TRACE(static_cast<int>(key));
        Tap(key);
        EXPECT_TRUE(pause->isOpen());
        EXPECT_TRUE(PauseMenu::Paused());
        EXPECT_TRUE(shown());
        EXPECT_EQ(eng::Time::timeScale(), 0);
        Tap(key);
        EXPECT_FALSE(pause->isOpen());
        EXPECT_FALSE(shown());
        EXPECT_EQ(eng::Time::timeScale(), 1);
    }
    pause->pauseButton()->Press();
    EXPECT_TRUE(pause->isOpen());
    EXPECT_EQ(eng::Time::timeScale(), 0);
    pause->choice(PauseMenu::Resume)->Press();
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseMenuTest, APauseDuringALevelUpReturnsToTheChoiceAndTheChoiceWaitsUnderIt) {
    LevelUp();
    ASSERT_TRUE(window->showingOffers());
    Tap(KeyCode::Escape);
    ASSERT_TRUE(pause->isOpen());
    // The choice's keys, pad and buttons wait while the pause is on top.
    Tap(KeyCode::Alpha1);
    Tap(KeyCode::RightArrow);  // moves the pause menu's focus, not the cards'
    window->Buttons[1]->Press();
    EXPECT_TRUE(window->showingOffers());
    EXPECT_EQ(Slots(character->Weapons), ". . . . . .");
    EXPECT_EQ(eng::Time::timeScale(), 0);

    Tap(KeyCode::Escape);  // resume: back into the choice, still stopped
    EXPECT_FALSE(pause->isOpen());
    EXPECT_TRUE(window->showingOffers());
    EXPECT_EQ(eng::Time::timeScale(), 0);

    // The pad answers the choice: right to the second card, A takes it and resumes the run.
    const std::string second = window->CurrentVariants[1]->name;
    Tap(KeyCode::GamepadDPadRight);
    Tap(KeyCode::GamepadA);
    EXPECT_FALSE(window->showingOffers());
    EXPECT_EQ(character->Weapons[0]->ItemName, second);
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseMenuTest, KeysWalkTheMenuAndEscapeClosesOnlyTheSettingsOnTop) {
    Tap(KeyCode::Escape);
    // Down twice: SETTINGS; Enter opens it over the hidden pause card.
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::S);
    Tap(KeyCode::Return);
    SettingsPanel* settings = pause->settings();
    ASSERT_TRUE(settings->isOpen());
    EXPECT_FALSE(shown());
    EXPECT_FLOAT_EQ(GameSettings::Current().masterVolume, 1.0f);  // the opening press changed nothing

    // Left on the first row lowers the master volume; it is stored and handed to the program at once.
    Tap(KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(GameSettings::Current().masterVolume, 0.9f);
    EXPECT_FLOAT_EQ(eng::AppSettings::Current().masterVolume, 0.9f);
    EXPECT_EQ(settings->RowText(SettingsPanel::MasterVolume), "Master volume:  90%");
    EXPECT_FLOAT_EQ(GameSettings::Load(eng::PreferenceStore::Shared()).masterVolume, 0.9f);
    // A click on a row steps it forward; the HUD's damage numbers follow at once, and back.
    settings->RowButton(SettingsPanel::DamageNumbers)->Press();
    EXPECT_FALSE(GameSettings::Current().damageNumbers);
    EXPECT_FALSE(UI_DamageNumbers::Enabled);
    settings->RowButton(SettingsPanel::DamageNumbers)->Press();
    EXPECT_TRUE(UI_DamageNumbers::Enabled);
    settings->RowButton(SettingsPanel::DamageNumbers)->Press();
    EXPECT_FALSE(UI_DamageNumbers::Enabled);

    Tap(KeyCode::Escape);
    EXPECT_FALSE(settings->isOpen());
    EXPECT_TRUE(pause->isOpen());
    EXPECT_TRUE(shown());
    EXPECT_EQ(eng::Time::timeScale(), 0);
    Tap(KeyCode::GamepadB);
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(PauseMenuTest, QuitAsksTheProgramToEndAndMenuResumesTimeBeforeLeaving) {
    Tap(KeyCode::Escape);
    pause->choice(PauseMenu::Quit)->Press();
    EXPECT_TRUE(eng::AppSettings::Current().quitRequested);
    pause->choice(PauseMenu::Menu)->Press();
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1);  // the time scale outlives the scene it leaves
}

TEST_F(PauseMenuTest, AFinishedRunCannotBePausedAndHidesTheButton) {
    auto& hud = scene->Spawn<UI_MainManager>("Hud");
    scene->Step();
    hud.isPlayerAlive = false;
    Tap(KeyCode::Escape);
    EXPECT_FALSE(pause->isOpen());
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(pause->pauseButton()->object().activeSelf());
}

}  // namespace
