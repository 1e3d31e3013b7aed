/*
 * Checks LevelingManager, which copies the catalogue asset, fills in derived fields such as level
 * index and last-level flag, and serves everyone else from that copy. Lookups and gives go through
 * static functions that find the current manager and player, and must answer with nothing when
 * either is absent. The largest part is a table of level-up offers, built from held items, free
 * slots, achievements and a weapon chance. The rest covers reports about bad data, which of
 * manager and character runs first, and a loadout that limits items.
 */
#include "game/leveling/LevelingManager.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <set>

#include "engine/core/Random.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"
#include "tests/game/leveling/LevelingRig.h"
#include "tests/support/TempDataFolder.h"

namespace {

using leveling_test::At;
using leveling_test::Item;

class LevelingManagerTest : public leveling_test::LevelingRig {};

TEST_F(LevelingManagerTest, InitFillsTheDerivedLevelFieldsOfItsCopyAndRegistersTheWindow) {
    catalogue->Weapons = {Item("A", 3)};
    catalogue->Artifacts = {Item("A", 2)};              // the same name in both lists
    catalogue->Weapons[0].Levels[0].isMaxLevel = true;  // a stored flag before the last is kept
    AddManager();
    eng::SceneObject& windowObject = scene->Create("Window");
    auto& window = windowObject.AddComponent<Leveling_UI_LevelupWindow>();
    // The window's object is inactive, as a hidden window would be, and must be registered all the
    // same through the manager's own field.
    windowObject.SetActive(false);
    manager->SceneLevelupWindow = &window;
    scene->Step();

    EXPECT_EQ(LevelingManager::LevelupWindow.get(), &window);
    const LevelingContents* c = manager->Catalogue();
    ASSERT_NE(c, nullptr);
    const auto& weapon = c->Weapons[0].Levels;
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(weapon[static_cast<size_t>(a)].Level, a);
        // Both lists hold an item called "A", so the name alone cannot tell them apart; itsWeapon
        // does.
        EXPECT_EQ(weapon[static_cast<size_t>(a)].name, "A");
        EXPECT_TRUE(weapon[static_cast<size_t>(a)].itsWeapon);
    }
    EXPECT_TRUE(weapon[0].isMaxLevel);
    EXPECT_FALSE(weapon[1].isMaxLevel);
    // Nobody set this flag in the catalogue: it is derived, because index 2 is the last of three
    // levels.
    EXPECT_TRUE(weapon[2].isMaxLevel);
    EXPECT_FALSE(c->Artifacts[0].Levels[1].itsWeapon);
    EXPECT_TRUE(c->Artifacts[0].Levels[1].isMaxLevel);

    // The shared asset itself is left as it was loaded.
    EXPECT_EQ(catalogue->Weapons[0].Levels[2].Level, 0);
    EXPECT_FALSE(catalogue->Weapons[0].Levels[2].isMaxLevel);
    // The asset may be shared between scenes, so the derived values go into the copy and the
    // source keeps its empty ones.
    EXPECT_EQ(catalogue->Weapons[0].Levels[2].name, "");

    // A defaulted item may drop and needs no achievement.
    const CharacterItem plain;
    EXPECT_TRUE(plain.canDropped);
    EXPECT_EQ(plain.achievmentNeeded, "");
}

TEST_F(LevelingManagerTest, LookupsLowerCaseTheNameAndCheckTheLevelIndex) {
    catalogue->Weapons = {Item("Sword", 2), Item("Bow", 1)};
    catalogue->Artifacts = {Item("Sword", 1)};
    // One empty receipt, so that the list compared further down is not an empty one.
    catalogue->CraftingReceipts.resize(1);
    AddManager();
    scene->Step();

    ItemLevelPtr sword = LevelingManager::GetWeaponAtLevel("sword", 0);
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->name, "Sword");
    EXPECT_TRUE(sword->itsWeapon);
    EXPECT_EQ(LevelingManager::GetWeaponAtLevel("SWORD", 1)->Level, 1);
    // Sword has two levels, so 2 is one past the end; a bad index gives an empty pointer and never
    // reads outside the list.
    EXPECT_FALSE(LevelingManager::GetWeaponAtLevel("Sword", 2));
    EXPECT_FALSE(LevelingManager::GetWeaponAtLevel("Sword", -1));
    EXPECT_FALSE(LevelingManager::GetWeaponAtLevel("Axe", 0));
    EXPECT_FALSE(LevelingManager::GetArtifactAtLevel("Bow", 0));
    // Sword is in both lists, and each lookup searches only its own.
    EXPECT_FALSE(LevelingManager::GetArtifactAtLevel("sword", 0)->itsWeapon);
    // The addresses are compared: callers get the catalogue's own list and not a copy, so it is
    // valid only as long as that catalogue.
    EXPECT_EQ(&LevelingManager::GetAllCraftingReceipts(), &manager->Catalogue()->CraftingReceipts);

    // Without a catalogue, or without a manager, there is nothing.
    manager->LevelingData = nullptr;
    EXPECT_FALSE(LevelingManager::GetWeaponAtLevel("Sword", 0));
    // The function returns a reference, so even without a catalogue there has to be an empty list
    // for it to refer to.
    EXPECT_TRUE(LevelingManager::GetAllCraftingReceipts().empty());
    scene->engine().Destroy(manager->object());
    // The manager is gone after this step, and Instance then gives null rather than a dangling
    // pointer.
    scene->Step();
    EXPECT_EQ(LevelingManager::Instance(), nullptr);
    EXPECT_FALSE(LevelingManager::GetWeaponAtLevel("Sword", 0));
    // A held offer keeps what it points at.
    EXPECT_EQ(sword->ItemLevelName, "Sword 0");
}

TEST_F(LevelingManagerTest, GivesGoToTheCurrentPlayerByName) {
    catalogue->Weapons = {Item("A", 3)};
    catalogue->Artifacts = {Item("B", 1)};
    AddManager();
    // No step has run yet, so this lookup already needs the manager to initialise itself on
    // demand.
    ItemLevelPtr a2 = LevelingManager::GetWeaponAtLevel("A", 2);
    EXPECT_FALSE(LevelingManager::GivePlayerWeapon(a2));  // no player yet

    AddCharacter();
    scene->Step();
    EXPECT_TRUE(LevelingManager::GivePlayerWeapon(a2));  // by name: a new item arrives at level 0
    EXPECT_TRUE(LevelingManager::GivePlayerWeapon(a2));
    // The offer was for level 2, but only its name counts: the first give put A in at level 0 and
    // the second raised it to 1.
    EXPECT_EQ(character->Weapons[0]->CurrentLevel, 1);
    EXPECT_TRUE(LevelingManager::GivePlayerArtifact(LevelingManager::GetArtifactAtLevel("B", 0)));
    // B has a single level and is already held, so a second give has nothing to raise.
    EXPECT_FALSE(LevelingManager::GivePlayerArtifact(LevelingManager::GetArtifactAtLevel("B", 0)));
    EXPECT_FALSE(LevelingManager::GivePlayerWeapon(nullptr));
}

// ---- offers ----

struct OfferCase {
    const char* what;
    // Fills the rig's catalogue before the manager starts, so each case brings its own items.
    std::function<void(LevelingContents&)> catalogue;
    int weaponSlots;
    int artifactSlots;
    std::vector<std::pair<std::string, int>> weapons;    // held before the call: name, level index
    std::vector<std::pair<std::string, int>> artifacts;  // likewise
    std::vector<std::string> achievements;               // with a run manager; none without
    bool runManager;
    // The chance that a place goes to a weapon rather than an artifact. The table uses only 0 and
    // 1, which takes this draw out of the result; when the preferred kind has nothing left, the
    // other one fills in.
    float weaponChance;
    // Asks for an upgrade of a held item in the first place, whatever the weapon chance says.
    bool guarantee;
    std::set<std::string> expected;  // the answers that are right (several where order is drawn)
};
// Test output names the case rather than dumping its bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.what;
}

class Offers : public LevelingManagerTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(Offers, AreBuiltFromHeldItemsTheCatalogueAndTheAchievements) {
    const OfferCase& c = GetParam();
    // This local is destroyed before the fixture's scene member would be, which is why the scene
    // is reset by hand at the end of the body.
    eng::test::TempDataFolder data("leveling-offers");
    if (c.runManager) {
        auto& run = scene->Spawn<LevelManager>("Run");
        run.playerData->achievmentsList = c.achievements;
    }
    c.catalogue(*catalogue);
    // The catalogue and the achievements are in place before the manager starts, and the held
    // items are given only after it, in the order of the table.
    Start(c.weaponSlots, c.artifactSlots);
    for (const auto& [name, level] : c.weapons) HoldWeapon(name, level);
    for (const auto& [name, level] : c.artifacts) HoldArtifact(name, level);

    // Describe writes each offer as name and level index and an empty offer as a dash. Three are
    // asked for in every case, so a shorter text means that the choice ran out.
    const std::string offers =
        leveling_test::Describe(LevelingManager::GetRandomForLevelup(3, c.weaponChance, c.guarantee));
    EXPECT_TRUE(c.expected.count(offers)) << c.what << ": " << offers;
    scene.reset();  // the run manager saves into the data folder before it goes
}

// The names of the generated tests use the index because a test name may hold only letters, digits
// and underscores, which the descriptions do not keep to.
INSTANTIATE_TEST_SUITE_P(
    Table, Offers,
    ::testing::Values(
        OfferCase{"held upgrade first; C lacks its achievement, D may not drop, B is at its last level",
                  [](LevelingContents& l) {
                      // A is held at level 0, so its level 1 takes the guaranteed place. C and D
                      // are ruled out, which leaves no weapon for the second place, so it falls to
                      // an artifact; B is at index 1 of two levels, and only E remains.
                      l.Weapons = {Item("A", 3), Item("C", 1, true, "hero"), Item("D", 1, false)};
                      l.Artifacts = {Item("B", 2), Item("E", 1)};
                  },
                  6,
                  6,
                  {{"A", 0}},
                  {{"B", 1}},
                  {},
                  true,
                  1.0f,
                  true,
                  {"A1 E0"}},
        OfferCase{"the achievement makes C possible",
                  [](LevelingContents& l) {
                      // The same items as in the case before, but with "hero" held: C now takes
                      // the second place as a weapon, and E moves to the third.
                      l.Weapons = {Item("A", 3), Item("C", 1, true, "hero"), Item("D", 1, false)};
                      l.Artifacts = {Item("B", 2), Item("E", 1)};
                  },
                  6,
                  6,
                  {{"A", 0}},
                  {{"B", 1}},
                  {"hero"},
                  true,
                  1.0f,
                  true,
                  {"A1 C0 E0"}},
        OfferCase{"without a run manager no achievement is held",
                  [](LevelingContents& l) {
                      // C asks for "hero", which only a run manager could confirm. There are no
                      // artifacts to fall back on, so a single offer comes back.
                      l.Weapons = {Item("A", 3), Item("C", 1, true, "hero")};
                  },
                  6,
                  6,
                  {{"A", 0}},
                  {},
                  {},
                  false,
                  1.0f,
                  true,
                  {"A1"}},
        OfferCase{"weapon chance 0: every place after the guaranteed one is an artifact",
                  [](LevelingContents& l) {
                      // The guarantee overrides the weapon chance of 0 for W. N and M could be
                      // offered but are never drawn, because the two artifacts fill the remaining
                      // places in either order.
                      l.Weapons = {Item("W", 3), Item("N", 1), Item("M", 1)};
                      l.Artifacts = {Item("E", 1), Item("F", 1)};
                  },
                  6,
                  6,
                  {{"W", 0}},
                  {},
                  {},
                  true,
                  0.0f,
                  true,
                  {"W1 E0 F0", "W1 F0 E0"}},
        OfferCase{"no artifact slots and no artifact upgrades: filling stops after the weapons",
                  [](LevelingContents& l) {
                      // E would need a free artifact slot and there is none, so after W and N the
                      // third place stays unfilled and the list ends at two.
                      l.Weapons = {Item("W", 3), Item("N", 1)};
                      l.Artifacts = {Item("E", 1)};
                  },
                  6,
                  0,
                  {{"W", 0}},
                  {},
                  {},
                  true,
                  1.0f,
                  true,
                  {"W1 N0"}},
        OfferCase{"a slot name differing in case is offered as new, while its upgrade is found",
                  [](LevelingContents& l) { l.Weapons = {Item("Sword", 3)}; },
                  6,
                  6,
                  {{"sword", 0}},
                  {},
                  {},
                  true,
                  1.0f,
                  true,
                  {"Sword1 Sword0"}},
        OfferCase{"an item without levels gives an empty offer",
                  [](LevelingContents& l) {
                      // Hollow is picked as a new weapon but has no level 0 to show. It still uses
                      // up one of the three places, so callers must be ready for an empty pointer
                      // among the offers.
                      l.Weapons = {Item("A", 2), Item("Hollow", 0)};
                      l.Artifacts = {Item("E", 1)};
                  },
                  6,
                  6,
                  {{"A", 0}},
                  {},
                  {},
                  true,
                  1.0f,
                  true,
                  {"A1 - E0"}},
        OfferCase{"items at their last level are never offered",
                  [](LevelingContents& l) {
                      // Both items have one level and are held, so neither can rise nor count as
                      // new. The list is then empty; it is not padded.
                      l.Weapons = {Item("A", 1)};
                      l.Artifacts = {Item("B", 1)};
                  },
                  6,
                  6,
                  {{"A", 0}},
                  {{"B", 0}},
                  {},
                  true,
                  1.0f,
                  true,
                  {""}}),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(LevelingManagerTest, FullWeaponSlotsOfferEachUpgradeOnceThenAnArtifact) {
    catalogue->Weapons = {Item("W1", 3), Item("W2", 3), Item("N", 1)};
    catalogue->Artifacts = {Item("E", 1), Item("F", 1)};
    // Two weapon slots and both get filled, so N can never be offered and only the two upgrades
    // remain on the weapon side.
    Start(2, 6);
    HoldWeapon("W1", 0);
    HoldWeapon("W2", 0);
    std::set<std::string> firsts;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Offers are only asked for and not given, so every round starts from the same held items
        // and differs by its seed alone.
        eng::Random::SetSeed(seed);
        const std::vector<ItemLevelPtr> offers = LevelingManager::GetRandomForLevelup(3, 1.0f, true);
        ASSERT_EQ(offers.size(), 3u);
        const std::string weapons = offers[0]->name + " " + offers[1]->name;
        EXPECT_TRUE(weapons == "W1 W2" || weapons == "W2 W1") << weapons;
        EXPECT_EQ(offers[0]->Level, 1);
        EXPECT_EQ(offers[1]->Level, 1);
        // Each upgrade may appear once, so the third place goes to an artifact even at a weapon
        // chance of 1.
        EXPECT_FALSE(offers[2]->itsWeapon);
        firsts.insert(offers[0]->name);
    }
    EXPECT_EQ(firsts.size(), 2u);  // the guaranteed upgrade is drawn, not always the first slot
}

TEST_F(LevelingManagerTest, NoPlayerOrNoCatalogueOffersNothing) {
    catalogue->Weapons = {Item("A", 2)};
    AddManager();
    scene->Step();
    EXPECT_TRUE(LevelingManager::GetRandomForLevelup(3, 1.0f, true).empty());
    AddCharacter();
    scene->Step();
    // Nothing is held, so the guarantee finds no upgrade and A comes as a new item. It is the only
    // candidate, and the list stops at one offer although three were asked for.
    EXPECT_EQ(leveling_test::Describe(LevelingManager::GetRandomForLevelup(3, 1.0f, true)), "A0");
    manager->LevelingData = nullptr;
    EXPECT_TRUE(LevelingManager::GetRandomForLevelup(3, 1.0f, true).empty());
}

// ---- bad catalogue data ----

TEST_F(LevelingManagerTest, BadCatalogueDataIsReportedOnceEachAndTheRunGoesOn) {
    // Names compare lower-cased, so the third entry repeats the first. It has one level where the
    // first has two, so a lookup of level 1 shows which entry was used.
    catalogue->Weapons = {Item("Sword", 2), Item("Hollow", 0), Item("sword", 1)};
    catalogue->Artifacts = {Item("Ring", 1), Item("Ring", 1)};
    CraftingReceipt r;
    r.ResultItem = At("Ghost", 0);
    // Phantom stands in both the needs and the removed items of this receipt, yet it is to be
    // reported only once.
    r.NeedItems = {At("Sword", 0), At("Phantom", 0)};
    r.RemovableItems = {At("Phantom", 0)};
    catalogue->CraftingReceipts = {r};
    Start();

    // The order is part of the check: weapons, artifacts, then receipts, and within a receipt the
    // result before the needs.
    const std::vector<std::string> expected = {
        "Leveling catalogue: weapon \"Hollow\" has no levels; it is never given",
        "Leveling catalogue: weapon \"sword\" is listed more than once; lookups use the first",
        "Leveling catalogue: artifact \"Ring\" is listed more than once; lookups use the first",
        "Leveling catalogue: crafting receipt 0 names item \"Ghost\", which is not in the catalogue",
        "Leveling catalogue: crafting receipt 0 names item \"Phantom\", which is not in the catalogue",
    };
    EXPECT_EQ(scene->log().lines(), expected);

    // Lookups, gives and further frames report nothing more; the first of a duplicate name wins.
    EXPECT_EQ(LevelingManager::GetWeaponAtLevel("SWORD", 1)->ItemLevelName, "Sword 1");
    EXPECT_FALSE(character->GiveWeapon("Hollow"));
    EXPECT_TRUE(character->GiveWeapon("Sword"));
    // The offers themselves do not matter here, only that building them writes nothing more to the
    // log.
    LevelingManager::GetRandomForLevelup(3, 1.0f, true);
    scene->Step(3);
    EXPECT_EQ(scene->log().lines(), expected);
}

// ---- initialisation order ----

class InitOrder : public LevelingManagerTest, public ::testing::WithParamInterface<bool> {};

// The last-level flag exists only once the manager has filled in its copy. Solo has one level, so
// its flag shows whether the character read the catalogue before or after that.
TEST_P(InitOrder, StartingItemsReadANormalisedCatalogueWhicheverObjectComesFirst) {
    catalogue->Weapons = {Item("Solo", 1)};  // one level: the starting weapon is at its last level
    catalogue->Artifacts = {Item("Charm", 2)};
    const bool characterFirst = GetParam();
    // The order of creation is what varies here, so that the character is added before the manager
    // in one run and after it in the other.
    if (characterFirst) AddCharacter();
    AddManager();
    if (!characterFirst) AddCharacter();
    character->StartingWeapon = "Solo";
    character->StartingArtifact = "Charm";
    scene->Step();

    ASSERT_TRUE(character->Weapons[0]);
    EXPECT_TRUE(character->Weapons[0]->isMaxLevel);
    // Charm has two levels and starts at level 0, so its flag has to stay off; a flag set on
    // everything would be caught here.
    EXPECT_FALSE(character->Artifacts[0]->isMaxLevel);
    EXPECT_EQ(LevelingManager::CurrentPlayer.get(), character);
    EXPECT_EQ(Carried(), "Solo0 Charm0");
}

INSTANTIATE_TEST_SUITE_P(BothOrders, InitOrder, ::testing::Bool());

TEST_F(LevelingManagerTest, AManagerThatHasNotStartedInitialisesOnFirstUse) {
    catalogue->Weapons = {Item("Solo", 1)};
    AddManager();
    // A disabled component gets no first frame but can still be found, so the character's request
    // for its starting item has to trigger the initialisation.
    manager->setEnabled(false);  // its own first frame does not come
    eng::SceneObject& windowObject = scene->Create("Window");
    auto& window = windowObject.AddComponent<Leveling_UI_LevelupWindow>();
    windowObject.SetActive(false);
    manager->SceneLevelupWindow = &window;
    AddCharacter();
    character->StartingWeapon = "Solo";
    scene->Step();

    ASSERT_TRUE(character->Weapons[0]);
    EXPECT_TRUE(character->Weapons[0]->isMaxLevel);
    // The window was registered by that same early initialisation, not just the catalogue.
    EXPECT_EQ(LevelingManager::LevelupWindow.get(), &window);

    // Its late first frame changes nothing and reports nothing.
    manager->setEnabled(true);
    scene->Step();
    // A second pass over the catalogue would be a chance to report or change things twice, so the
    // late start must find the work already done.
    EXPECT_TRUE(scene->log().lines().empty());
    EXPECT_TRUE(character->Weapons[0]->isMaxLevel);
}

}  // namespace

// A program's loadout: the character starts with exactly the loadout's items, and level-ups offer no
// other new item (upgrades of what is held still come).
TEST_F(LevelingManagerTest, ALoadoutForcesTheStartingItemsAndTheOffers) {
    catalogue->Weapons = {Item("Gun", 3), Item("Bow", 2), Item("Axe", 2)};
    catalogue->Artifacts = {Item("Ring", 2), Item("Cape", 2)};
    // Both limits are statics that outlive the scene. A destructor clears them even when a failed
    // ASSERT leaves the test early, so later tests do not inherit the loadout.
    struct Reset {
        ~Reset() {
            LevelingCharacter::ForcedStartingItems.reset();
            LevelingManager::OffersOnly.clear();
        }
    } reset;
    // Ring is listed twice, and the second give raises it: with two levels it starts at index 1,
    // already its last. The items are sorted into weapons and artifacts by the catalogue.
    LevelingCharacter::ForcedStartingItems = std::vector<std::string>{"Bow", "Ring", "Ring"};
    LevelingManager::OffersOnly = {"bow", "ring", "axe"};  // lower-cased, as the program fills it
    AddManager();
    AddCharacter();
    character->StartingWeapon = "Gun";  // replaced by the loadout
    scene->Step();
    EXPECT_EQ(Slots(character->Weapons), "Bow0 . . . . .");
    EXPECT_EQ(Slots(character->Artifacts), "Ring1 . . . . .");
    // A weapon chance of one half lets both kinds be tried over ten seeds, so an artifact that
    // should be barred would have its chance to appear.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        eng::Random::SetSeed(seed);
        for (const ItemLevelPtr& offer : LevelingManager::GetRandomForLevelup(3, 0.5f, false)) {
            ASSERT_TRUE(offer);
            // Bow comes as an upgrade of the held one and Axe as a new item. Gun and Cape have
            // free slots waiting but are not on the list.
            EXPECT_TRUE(offer->name == "Bow" || offer->name == "Axe") << offer->name;  // Ring is at its top
        }
    }
}
