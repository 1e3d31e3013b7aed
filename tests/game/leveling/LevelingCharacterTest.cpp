/*
 * Checks how LevelingCharacter fills, raises and crafts the items in its weapon and artifact
 * slots. A give looks the item up through LevelingManager, then either raises the slot that holds
 * it or takes a free one, and puts the level's object under the items root. A new weapon also runs
 * the crafting receipts, which may remove items and give a result. The rig prints slots as name
 * and level with a dot for an empty one, and Carried lists the objects, so each test can compare
 * state and scene together.
 */
#include "game/leveling/LevelingCharacter.h"

#include <gtest/gtest.h>

#include "tests/game/leveling/LevelingRig.h"

namespace {

using leveling_test::At;
using leveling_test::Item;

class LevelingCharacterTest : public leveling_test::LevelingRig {
protected:
    // The base SetUp makes the catalogue, so it has to run before the items are filled in. The
    // number given to Item is its count of levels: "Sword" has levels 0 to 2 and "Hollow" has
    // none.
    void SetUp() override {
        LevelingRig::SetUp();
        catalogue->Weapons = {Item("Sword", 3), Item("B", 2), Item("C", 3), Item("D", 1), Item("Hollow", 0)};
        catalogue->Artifacts = {Item("Ring", 2), Item("Charm", 1)};
    }
    // Call this before Start: the manager works on its own copy of the catalogue, so a receipt
    // appended later would not reach it.
    void AddReceipt(ItemLevelName result, std::vector<ItemLevelName> needs,
                    std::vector<ItemLevelName> removes) {
        CraftingReceipt r;
        r.ResultItem = std::move(result);
        r.NeedItems = std::move(needs);
        r.RemovableItems = std::move(removes);
        catalogue->CraftingReceipts.push_back(std::move(r));
    }
};

TEST_F(LevelingCharacterTest, FirstFrameMakesTheSlotsAndGivesTheStartingItems) {
    AddManager();
    AddCharacter();
    character->StartingWeapon = "Sword";
    scene->Step();
    EXPECT_EQ(Slots(character->Weapons), "Sword0 . . . . .");
    EXPECT_EQ(Slots(character->Artifacts), ". . . . . .");
    // One of the six weapon slots went to the starting item; no starting artifact was set, so all
    // six of those stay free.
    EXPECT_EQ(character->WeaponsFreeSlots(), 5);
    EXPECT_EQ(character->ArtifactsFreeSlots(), 6);
    EXPECT_EQ(Carried(), "Sword0");
    EXPECT_EQ(character->Weapons[0]->Icon, catalogue->Weapons[0].Levels[0].ItemLevelSprite);
    EXPECT_EQ(LevelingManager::CurrentPlayer.get(), character);
}

TEST_F(LevelingCharacterTest, GivingAHeldItemByNameRaisesItAndReplacesItsObject) {
    Start();
    ASSERT_TRUE(character->GiveWeapon("Sword"));
    // Raising an item makes a new object for the new level, so the old one is held by handle to
    // see it go.
    eng::Handle<eng::SceneObject> first = character->Weapons[0]->CurrentObject;

    EXPECT_TRUE(character->GiveWeapon("sword"));  // names compare lower-cased
    EXPECT_EQ(Slots(character->Weapons), "Sword1 . . . . .");
    EXPECT_EQ(Carried(), "Sword1");
    scene->Step();
    EXPECT_FALSE(first);  // the old level's object is gone

    EXPECT_TRUE(character->GiveWeapon("SWORD"));
    // Three levels have the indices 0 to 2, so the second raise reaches the last one.
    EXPECT_TRUE(character->Weapons[0]->isMaxLevel);
    eng::Handle<eng::SceneObject> last = character->Weapons[0]->CurrentObject;
    EXPECT_FALSE(character->GiveWeapon("Sword"));  // at its last level: nothing changes
    scene->Step();
    EXPECT_EQ(Slots(character->Weapons), "Sword2 . . . . .");
    // A refused give must not rebuild the object either, so the same one is still in place.
    EXPECT_EQ(character->Weapons[0]->CurrentObject, last);
    EXPECT_EQ(Carried(), "Sword2");
}

TEST_F(LevelingCharacterTest, GivesThatCannotBeMadeReturnFalseAndChangeNothing) {
    // Two weapon slots and one artifact slot, few enough to fill within the test.
    Start(2, 1);
    EXPECT_FALSE(character->GiveWeapon(""));
    EXPECT_FALSE(character->GiveWeapon("Axe"));      // not in the catalogue
    // The entry exists but has no level 0 to hand out, so it must not take a slot.
    EXPECT_FALSE(character->GiveWeapon("Hollow"));   // no level 0
    EXPECT_FALSE(character->GiveArtifact("Sword"));  // weapons are not artifacts
    ASSERT_TRUE(character->GiveWeapon("Sword"));
    ASSERT_TRUE(character->GiveWeapon("B"));
    EXPECT_FALSE(character->GiveWeapon("C"));  // every weapon slot is full
    ASSERT_TRUE(character->GiveArtifact("Charm"));
    EXPECT_FALSE(character->GiveArtifact("Ring"));
    EXPECT_EQ(Slots(character->Weapons), "Sword0 B0");
    EXPECT_EQ(Slots(character->Artifacts), "Charm0");
    EXPECT_EQ(Carried(), "Sword0 B0 Charm0");

    // Without a leveling manager nothing is given.
    scene->engine().Destroy(manager->object());
    // The destruction takes effect with this step, after which the lookup finds no manager.
    scene->Step();
    EXPECT_FALSE(character->GiveWeapon("Sword"));
    EXPECT_EQ(Slots(character->Weapons), "Sword0 B0");
}

TEST_F(LevelingCharacterTest, AReceiptConsumesItsItemsAndTheirObjectsAndGivesTheResult) {
    AddReceipt(At("C", 0), {At("Sword", 1), At("B", 0)}, {At("Sword", 1), At("B", 0)});
    Start();
    HoldWeapon("Sword", 1);
    HoldWeapon("B", 0);  // a new weapon: crafting runs at once
    EXPECT_EQ(Slots(character->Weapons), "C0 . . . . .");
    EXPECT_EQ(Carried(), "C0");
    scene->Step();
    // A destroyed object leaves its parent only at the end of the frame, so the children are
    // counted after a step.
    EXPECT_EQ(itemsRoot->childCount(), 1);  // the consumed objects are gone, not only hidden
    EXPECT_EQ(character->WeaponsFreeSlots(), 5);
}

TEST_F(LevelingCharacterTest, AReceiptWhoseNeedsAreNotHeldAtTheirLevelDoesNothing) {
    AddReceipt(At("C", 0), {At("Sword", 1), At("B", 0)}, {At("Sword", 1), At("B", 0)});
    Start();
    HoldWeapon("Sword", 0);
    HoldWeapon("B", 0);
    HoldWeapon("D", 0);
    // Each of the three gives runs the receipts, but Sword is at level 0 where the receipt asks
    // for level 1.
    EXPECT_EQ(Slots(character->Weapons), "Sword0 B0 D0 . . .");
    // Crafting matches names exactly: a slot given as "b" is not the receipt's "B".
    catalogue->CraftingReceipts[0].NeedItems = {At("Sword", 0), At("b", 0)};
    // Handing over a new asset makes the manager take a fresh copy; editing the old one in place
    // would go unnoticed.
    manager->LevelingData = std::make_shared<LevelingContents>(*catalogue);
    // C is new, so crafting runs once more; a match would have consumed Sword and B.
    ASSERT_TRUE(character->GiveWeapon("C"));
    EXPECT_EQ(Slots(character->Weapons), "Sword0 B0 D0 C0 . .");
}

TEST_F(LevelingCharacterTest, AReceiptWhoseResultIsHeldRaisesItByOneWithTheReceiptLevelsObject) {
    // The result asks for level 2 of C while C is held at level 0. The slot goes up by one to
    // level 1, but the object and the last-level flag are taken from level 2.
    AddReceipt(At("C", 2), {At("Sword", 0)}, {At("Sword", 0)});
    Start();
    HoldWeapon("C", 0);
    HoldWeapon("Sword", 0);
    EXPECT_EQ(Slots(character->Weapons), "C1 . . . . .");
    EXPECT_EQ(Carried(), "C2");
    EXPECT_TRUE(character->Weapons[0]->isMaxLevel);  // from the receipt's level
}

TEST_F(LevelingCharacterTest, AReceiptWithoutAResultLevelConsumesNothing) {
    // C ends at level 2 and Ghost is not in the catalogue, so neither receipt can give a result.
    // Sword survives both, so the result has to be found before anything is removed.
    AddReceipt(At("C", 7), {At("Sword", 0)}, {At("Sword", 0)});
    AddReceipt(At("Ghost", 0), {At("Sword", 0)}, {At("Sword", 0)});
    Start();
    HoldWeapon("Sword", 0);
    EXPECT_EQ(Slots(character->Weapons), "Sword0 . . . . .");
    EXPECT_EQ(Carried(), "Sword0");
}

TEST_F(LevelingCharacterTest, OnlyANewWeaponCraftsAndResultsMayBeArtifacts) {
    // A weapon and an artifact make an artifact; receipts run in order and use freed slots.
    AddReceipt(At("Ring", 0), {At("Sword", 0), At("Charm", 0)}, {At("Sword", 0), At("Charm", 0)});
    Start();
    HoldWeapon("Sword", 0);
    HoldArtifact("Charm", 0);  // a new artifact never crafts
    EXPECT_EQ(Slots(character->Artifacts), "Charm0 . . . . .");
    // This raises a held weapon, which does not run crafting. It also moves Sword past the level 0
    // that the receipt needs, so the new B that follows finds no match.
    ASSERT_TRUE(character->GiveWeapon("Sword"));  // now at level 1: the receipt no longer fits
    HoldWeapon("B", 0);
    EXPECT_EQ(Slots(character->Artifacts), "Charm0 . . . . .");

    catalogue->CraftingReceipts[0].NeedItems = {At("Sword", 1), At("Charm", 0)};
    catalogue->CraftingReceipts[0].RemovableItems = {At("Sword", 1), At("Charm", 0)};
    manager->LevelingData = std::make_shared<LevelingContents>(*catalogue);
    // D takes the third slot and then sets off the receipt, which frees the first weapon slot and
    // the artifact slot of Charm. Ring moves into the latter, while B and D keep their places.
    HoldWeapon("D", 0);
    EXPECT_EQ(Slots(character->Weapons), ". B0 D0 . . .");
    EXPECT_EQ(Slots(character->Artifacts), "Ring0 . . . . .");
    EXPECT_EQ(Carried(), "B0 D0 Ring0");
}

TEST_F(LevelingCharacterTest, WithoutAnItemsRootItemObjectsStayWithTheCharacter) {
    AddManager();
    AddCharacter();
    // Cleared before the first step, so the character never sees an items root.
    character->ItemsRoot = nullptr;
    scene->Step();
    ASSERT_TRUE(character->GiveWeapon("Sword"));
    eng::SceneObject* item = character->Weapons[0]->CurrentObject.get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->transform().parent(), &character->transform());
}

TEST_F(LevelingCharacterTest, AnInstanceOfATemplateOwnsSlotsOfItsOwn) {
    AddManager();
    AddCharacter();
    character->Weapons = {std::make_shared<CharacterSlot>()};
    // Slots are shared pointers, so copying the vector alone would make every instance write into
    // the slots of its template.
    LevelingCharacter copy(*character);
    ASSERT_EQ(copy.Weapons.size(), 1u);
    EXPECT_NE(copy.Weapons[0], character->Weapons[0]);
}

}  // namespace
