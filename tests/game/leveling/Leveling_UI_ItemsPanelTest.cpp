#include "game/leveling/Leveling_UI_ItemsPanel.h"

#include <gtest/gtest.h>

#include "tests/game/leveling/LevelingRig.h"

namespace {

using leveling_test::At;
using leveling_test::Item;

// A panel with hidden icons for weapon slots 0-3 (slots 4 and 5 have none; slot 3's image is
// missing) and artifact slots 0-1.
class ItemsPanelTest : public leveling_test::LevelingRig {
protected:
    Leveling_UI_ItemsPanel* panel = nullptr;

    void SetUp() override {
        LevelingRig::SetUp();
        catalogue->Weapons = {Item("A", 2),     Item("B", 1), Item("C", 1),
                              Item("Plain", 1), Item("E", 1), Item("F", 1)};
        catalogue->Weapons[3].Levels[0].ItemLevelSprite = nullptr;
        catalogue->Artifacts = {Item("R", 1)};
        panel = &scene->Spawn<Leveling_UI_ItemsPanel>("Panel");
        for (int i = 0; i < 4; ++i) panel->WeaponIcons.emplace_back(Icon("Weapon" + std::to_string(i)));
        panel->WeaponIcons[3] = nullptr;
        for (int i = 0; i < 2; ++i) panel->ArtifactIcons.emplace_back(Icon("Artifact" + std::to_string(i)));
        Start();
    }
    eng::Image* Icon(const std::string& name) {
        eng::SceneObject& o = scene->Create(name, &panel->object());
        auto* image = &o.AddComponent<eng::Image>();
        o.SetActive(false);
        return image;
    }
    bool Shown(int weaponSlot) const {
        return panel->WeaponIcons[static_cast<size_t>(weaponSlot)]->object().activeSelf();
    }
    const eng::Sprite* SpriteOf(int weaponSlot) const {
        return panel->WeaponIcons[static_cast<size_t>(weaponSlot)]->sprite().get();
    }
    const eng::Sprite* LevelSprite(int item, int level) const {
        return catalogue->Weapons[static_cast<size_t>(item)]
            .Levels[static_cast<size_t>(level)]
            .ItemLevelSprite.get();
    }
};

TEST_F(ItemsPanelTest, FilledSlotsShowTheirLevelsIcon) {
    HoldWeapon("A", 0);
    HoldWeapon("B", 0);
    HoldWeapon("C", 0);
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(SpriteOf(2), LevelSprite(2, 0));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(SpriteOf(1), LevelSprite(1, 0));
    ASSERT_TRUE(character->GiveWeapon("A"));
    EXPECT_EQ(SpriteOf(0), LevelSprite(0, 1));  // an upgrade shows the new level's icon
    EXPECT_FALSE(panel->ArtifactIcons[0]->object().activeSelf());
    HoldArtifact("R", 0);
    EXPECT_TRUE(panel->ArtifactIcons[0]->object().activeSelf());
}

TEST_F(ItemsPanelTest, ALevelWithoutIconLeavesItsImageAndSlotsWithoutImagesAreSkipped) {
    HoldWeapon("A", 0);
    HoldWeapon("B", 0);
    HoldWeapon("C", 0);
    HoldWeapon("Plain", 0);  // slot 3: no image, no icon
    HoldWeapon("E", 0);      // slots 4 and 5 have no images at all
    HoldWeapon("F", 0);
    EXPECT_EQ(Slots(character->Weapons), "A0 B0 C0 Plain0 E0 F0");
    EXPECT_TRUE(Shown(0) && Shown(1) && Shown(2));

    // Plain's slot gets an image now: its level has no icon, so the image stays hidden and empty.
    eng::Image* spare = Icon("Spare");
    panel->WeaponIcons[3] = spare;
    Leveling_UI_ItemsPanel::UpdatePanel();
    EXPECT_FALSE(spare->object().activeSelf());
    EXPECT_EQ(spare->sprite(), nullptr);
}

TEST_F(ItemsPanelTest, ConsumedItemsDisappearFromThePanel) {
    CraftingReceipt r;
    r.ResultItem = At("C", 0);
    r.NeedItems = {At("E", 0), At("A", 0), At("B", 0)};
    r.RemovableItems = r.NeedItems;
    catalogue->CraftingReceipts = {r};
    manager->LevelingData = std::make_shared<LevelingContents>(*catalogue);
    HoldWeapon("E", 0);
    HoldWeapon("A", 0);
    ASSERT_TRUE(Shown(1));
    HoldWeapon("B", 0);  // crafts: E, A and B go, C arrives in slot 0
    EXPECT_EQ(Slots(character->Weapons), "C0 . . . . .");
    EXPECT_EQ(SpriteOf(0), LevelSprite(2, 0));
    EXPECT_FALSE(Shown(1));  // A's icon is hidden again
    EXPECT_FALSE(Shown(2));
}

TEST_F(ItemsPanelTest, WithoutACharacterThePanelIsLeftAlone) {
    HoldWeapon("A", 0);
    LevelingManager::CurrentPlayer = nullptr;
    panel->WeaponIcons[0]->object().SetActive(false);
    Leveling_UI_ItemsPanel::UpdatePanel();
    EXPECT_FALSE(Shown(0));
}

}  // namespace
