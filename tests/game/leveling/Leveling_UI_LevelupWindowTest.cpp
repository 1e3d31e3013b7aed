#include "game/leveling/Leveling_UI_LevelupWindow.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "game/leveling/UI_MainManager.h"
#include "tests/game/leveling/LevelingRig.h"

namespace {

using leveling_test::Item;

// A window with three buttons, icons and labels under it, inactive until a level-up opens it.
class LevelupWindowTest : public leveling_test::LevelingRig {
protected:
    Leveling_UI_LevelupWindow* window = nullptr;
    eng::Input* input = nullptr;

    void SetUp() override {
        LevelingRig::SetUp();
        input = &scene->engine().AddSystem<eng::Input>();
        // Offers with a held A at level 0 and a held artifact C at level 1: the guaranteed upgrade
        // A 1, the new weapon B 0, then the upgrade C 2.
        catalogue->Weapons = {Item("A", 3), Item("B", 2)};
        catalogue->Artifacts = {Item("C", 3)};
        AddManager();
        eng::SceneObject& root = scene->Create("LevelupWindow");
        window = &root.AddComponent<Leveling_UI_LevelupWindow>();
        for (int i = 0; i < 3; ++i) {
            eng::SceneObject& choice = scene->Create("Choice" + std::to_string(i), &root);
            window->Buttons.emplace_back(&choice.AddComponent<eng::Button>());
            window->ItemIcons.emplace_back(&scene->Create("Icon", &choice).AddComponent<eng::Image>());
            window->ItemName.emplace_back(&scene->Create("Name", &choice).AddComponent<eng::Text>());
            window->ItemDescriptions.emplace_back(&scene->Create("About", &choice).AddComponent<eng::Text>());
            window->ItemLevels.emplace_back(&scene->Create("Level", &choice).AddComponent<eng::Text>());
        }
        root.SetActive(false);
        manager->SceneLevelupWindow = window;
        AddCharacter();
        scene->Step();
        HoldWeapon("A", 0);
        HoldArtifact("C", 1);
    }
    // What the HUD does at a level-up.
    void LevelUp() {
        eng::Time::setTimeScale(0);
        LevelingManager::LevelupWindow->object().SetActive(true);
    }
    bool shown() const { return window->object().activeSelf(); }
    std::string Label(const std::vector<eng::Handle<eng::Text>>& labels, int i) const {
        return labels[static_cast<size_t>(i)]->text;
    }
};

TEST_F(LevelupWindowTest, ShowsThreeOffersAndAPressGivesTheChoiceAndResumes) {
    LevelUp();
    ASSERT_TRUE(shown());
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(leveling_test::Describe(window->CurrentVariants), "A1 B0 C2");
    EXPECT_EQ(Label(window->ItemLevels, 0), "2");
    EXPECT_EQ(Label(window->ItemLevels, 1), "1");
    EXPECT_EQ(Label(window->ItemLevels, 2), "3");
    EXPECT_EQ(Label(window->ItemName, 1), "B 0");
    EXPECT_EQ(Label(window->ItemDescriptions, 2), "about C");
    EXPECT_EQ(window->ItemIcons[0]->sprite(), catalogue->Weapons[0].Levels[1].ItemLevelSprite);

    // Frames pass while paused; the window waits.
    scene->Step(3);
    EXPECT_TRUE(shown());

    window->Buttons[0]->Press();
    EXPECT_EQ(Slots(character->Weapons), "A1 . . . . .");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(leveling_test::Describe(window->CurrentVariants), "A1 B0 C2");  // kept until the next

    // The next level-up offers again; a new item arrives at its first level.
    LevelUp();
    ASSERT_TRUE(shown());
    const ItemLevelPtr second = window->CurrentVariants[1];
    window->Buttons[1]->Press();
    EXPECT_EQ(character->Weapons[1]->ItemName, second->name);
    EXPECT_EQ(character->Weapons[1]->CurrentLevel, 0);
}

TEST_F(LevelupWindowTest, LessThanThreePresentOffersClosesAtOnceAndResumes) {
    // Two offers: with A at its last level only B 0 and C 2 are left.
    ASSERT_TRUE(character->GiveWeapon("A"));
    ASSERT_TRUE(character->GiveWeapon("A"));
    LevelUp();
    EXPECT_EQ(leveling_test::Describe(window->CurrentVariants), "B0 C2");
    EXPECT_FALSE(shown());
    EXPECT_EQ(eng::Time::timeScale(), 1);

    // Nothing at all (no character).
    LevelingManager::CurrentPlayer = nullptr;
    LevelUp();
    EXPECT_TRUE(window->CurrentVariants.empty());
    EXPECT_FALSE(shown());
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(LevelupWindowTest, AnEmptyOfferAmongThreeClosesTheWindow) {
    catalogue->Weapons = {Item("A", 3), Item("Hollow", 0)};
    manager->LevelingData = std::make_shared<LevelingContents>(*catalogue);
    LevelUp();
    EXPECT_EQ(leveling_test::Describe(window->CurrentVariants), "A1 - C2");
    EXPECT_FALSE(shown());
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST_F(LevelupWindowTest, AFailedGiveStillResumesAndAnOfferIsTakenOnce) {
    LevelUp();
    ASSERT_TRUE(shown());
    // A reaches its last level before the choice: giving it again fails.
    ASSERT_TRUE(character->GiveWeapon("A"));
    ASSERT_TRUE(character->GiveWeapon("A"));
    window->Buttons[0]->Press();
    EXPECT_EQ(Slots(character->Weapons), "A2 . . . . .");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(shown());

    // A late call after the window closed gives nothing.
    window->ButtonClick(1);
    EXPECT_EQ(Slots(character->Weapons), "A2 . . . . .");
}

TEST_F(LevelupWindowTest, DigitKeysChooseLikeTheButtonsWhilePaused) {
    LevelUp();
    ASSERT_TRUE(shown());
    input->KeyDown(eng::KeyCode::Alpha2);
    scene->Step();
    input->KeyUp(eng::KeyCode::Alpha2);
    EXPECT_EQ(Slots(character->Weapons), "A0 B0 . . . .");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(shown());

    // A held key does not choose again at the next level-up; the keypad digits count too.
    scene->Step();
    LevelUp();
    ASSERT_TRUE(shown());
    scene->Step();
    EXPECT_TRUE(shown());
    input->KeyDown(eng::KeyCode::Keypad3);
    scene->Step();
    EXPECT_FALSE(shown());
    EXPECT_EQ(Slots(character->Artifacts), "C2 . . . . .");
}

TEST_F(LevelupWindowTest, AWindowMadeFromATemplateWiresItsOwnButtons) {
    eng::ObjectTemplate tmpl("Window");
    auto& prototype = tmpl.root().AddComponent<Leveling_UI_LevelupWindow>();
    for (int i = 0; i < 3; ++i)
        prototype.Buttons.emplace_back(
            &tmpl.CreateObject("Choice" + std::to_string(i)).AddComponent<eng::Button>());
    eng::Time::setTimeScale(0);
    auto* copy = scene->engine().Instantiate(tmpl)->GetComponent<Leveling_UI_LevelupWindow>();
    ASSERT_TRUE(copy->showingOffers());
    EXPECT_NE(copy->Buttons[0].get(), prototype.Buttons[0].get());
    prototype.Buttons[0]->Press();  // the template's own button stays inert
    EXPECT_EQ(Slots(character->Weapons), "A0 . . . . .");
    copy->Buttons[0]->Press();
    EXPECT_EQ(Slots(character->Weapons), "A1 . . . . .");
    EXPECT_FALSE(copy->object().activeSelf());
}

TEST_F(LevelupWindowTest, TheHudsLevelUpOpensTheWindowPaused) {
    UI_MainManager::Instance = nullptr;
    auto& hud = scene->Spawn<UI_MainManager>("HUD");
    hud.levelsExp = {10, 10};
    scene->Step();
    hud.AddExp(10);
    EXPECT_TRUE(shown());
    EXPECT_EQ(eng::Time::timeScale(), 0);
    scene->Step(2);
    window->Buttons[2]->Press();
    EXPECT_EQ(Slots(character->Artifacts), "C2 . . . . .");
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(shown());
    scene.reset();
    UI_MainManager::Instance = nullptr;
}

}  // namespace
