/*
 * Loads the shipped weapon, loot and catalogue files and checks that their settings can work
 * together in play. The first test walks the template folders, applies the checks that fit the
 * components on each root, and keeps tallies and the paths it read. The tallies are compared after
 * the walk, and the paths are matched against what the catalogue offers. The second test loads the
 * catalogue as an object and checks each crafting receipt against the items it names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetLibrary.h"
#include "engine/scene/Engine.h"
#include "game/GameTypes.h"
#include "game/leveling/LevelingContents.h"
#include "game/loot/Award.h"
#include "game/loot/LootboxController.h"
#include "game/weapons/GenericProjectile.h"
#include "game/weapons/ProjectileWanderer.h"
#include "game/weapons/WandBolt.h"
#include "game/weapons/WandTurret.h"
#include "game/weapons/WandTurretLeveler.h"
#include "game/weapons/proj_mod_aimOwner.h"
#include "game/weapons/proj_mod_returnAfterFirstHit.h"
#include "game/weapons/wep_GenericArealDenialSpawner.h"
#include "game/weapons/wep_GenericBulletShooter.h"
#include "game/weapons/wep_GenericMortar.h"
#include "game/weapons/wep_GenericOrbital.h"
#include "game/weapons/wep_TargetFinder.h"
#include "tests/support/TestScene.h"

namespace {

// Every "asset" path named anywhere in a JSON value.
void CollectAssets(const nlohmann::json& v, std::set<std::string>& out) {
    // Recurses through objects and arrays; a string, number or null at the bottom ends the branch.
    // The set keeps a path named by several entries once.
    if (v.is_object()) {
        for (const auto& [key, member] : v.items()) {
            // A match does not stop the descent, so the member is visited as well; for a string
            // that call does nothing.
            if (key == "asset" && member.is_string()) out.insert(member.get<std::string>());
            CollectAssets(member, out);
        }
    } else if (v.is_array()) {
        for (const auto& member : v) CollectAssets(member, out);
    }
}

// Every template and asset the game's weapons and loot ship with reads without a complaint, and
// each shooter level names its own muzzle and finder and a projectile that deals damage; each orbital
// level puts out blades that deal damage and ride on the arena's ground; each mortar level aims by
// itself and lands blasts that deal damage; each toxin level drops lasting
// pools that tick; each wand level raises its turret further than the one before and fires bolts that
// fly and hurt.
TEST(ShippedWeaponsAndLoot, EveryFileReadsAndEveryShooterIsArmed) {
    eng::test::TestScene scene;
    RegisterGameTypes();
    eng::AssetLibrary library;
    int shooters = 0;
    int orbitals = 0;
    int mortars = 0;
    int deniers = 0;
    // A template joins this list only when its root name starts with Wand; other turrets get the
    // same checks but no entry.
    std::vector<int> wandLevels;  // the raise of Wand1, Wand2, ... in file order
    std::set<std::string> seen;
    std::set<std::string> modifiersUsed;
    for (const char* folder : {"weapons/templates", "loot/templates"}) {
        for (const auto& entry : std::filesystem::directory_iterator(library.root() / folder)) {
            // Built relative to the library root with forward slashes, the form the catalogue
            // uses, because the two are compared as strings further down.
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            eng::TemplateRef t = library.LoadTemplate(path);
            // A failed load ends the whole test here, since the checks below dereference the
            // template.
            ASSERT_TRUE(t) << library.lastError().ToString();
            seen.insert(path);
            // Modifiers are looked for on the root only; one placed on a child would not count as
            // used.
            if (t->root().GetComponent<ProjectileWanderer>() != nullptr)
                modifiersUsed.insert("ProjectileWanderer");
            if (t->root().GetComponent<proj_mod_aimOwner>() != nullptr)
                modifiersUsed.insert("proj_mod_aimOwner");
            if (t->root().GetComponent<proj_mod_returnAfterFirstHit>() != nullptr)
                modifiersUsed.insert("proj_mod_returnAfterFirstHit");
            if (const auto* denier = t->root().GetComponent<wep_GenericArealDenialSpawner>()) {
                ++deniers;
                ASSERT_TRUE(denier->ProjectilePrefab) << path;
                const auto* zone = denier->ProjectilePrefab->root().GetComponent<GenericProjectile>();
                ASSERT_NE(zone, nullptr) << path;
                // -1 means no contact limit, so enemies walking in cannot use the pool up. With a
                // limit of 2 it would be gone at the second enemy.
                EXPECT_EQ(zone->ContactsUntillDestroyed, -1) << path;  // a pool lasts its lifespan
                // An interval of 0 would tick on every frame and tie the damage to the frame rate.
                EXPECT_GT(zone->TickInterval, 0) << path;
                EXPECT_GT(denier->StartTickDamage, 0) << path;
                EXPECT_TRUE(denier->Groundlayer.Contains(9)) << path;
            }
            if (const auto* mortar = t->root().GetComponent<wep_GenericMortar>()) {
                ++mortars;
                EXPECT_TRUE(mortar->MuzzleObject) << path;
                EXPECT_TRUE(mortar->ProjectilePrefab) << path;
                EXPECT_TRUE(mortar->AutoTargeting) << path;
                ASSERT_TRUE(mortar->ExplosionPrefab) << path;
                // The blast's projectile may sit on a child here, while the other families need it
                // on the prefab's root.
                EXPECT_NE(mortar->ExplosionPrefab->root().GetComponentInChildren<GenericProjectile>(),
                          nullptr)
                    << path;
                EXPECT_GT(mortar->StartContactDamage, 0) << path;
                // x is the lower end of the range, so a positive x rules out a shell that lands at
                // once.
                EXPECT_GT(mortar->AirTimeMinMax.x, 0) << path;
                EXPECT_GT(mortar->FlyCurve.Evaluate(0.5f), 1) << path;  // an arc the camera sees
            }
            if (const auto* orbital = t->root().GetComponent<wep_GenericOrbital>()) {
                ++orbitals;
                ASSERT_TRUE(orbital->ProjectilePrefab) << path;
                EXPECT_NE(orbital->ProjectilePrefab->root().GetComponent<GenericProjectile>(), nullptr)
                    << path;
                EXPECT_GT(orbital->StartContactDamage, 0) << path;
                EXPECT_GT(orbital->StartProjectileCount, 0) << path;
                EXPECT_GT(orbital->Lifespan, 0) << path;
                EXPECT_TRUE(orbital->Groundlayer.Contains(9)) << path;
            }
            if (const auto* turret = t->root().GetComponent<WandTurret>()) {
                const auto* leveler = t->root().GetComponent<WandTurretLeveler>();
                // Stops the test before the leveler is dereferenced on the next line.
                ASSERT_NE(leveler, nullptr) << path;
                // rfind with position 0 can match only at the start, so it acts as a prefix test.
                if (t->root().name().rfind("Wand", 0) == 0) wandLevels.push_back(leveler->Levels);
                ASSERT_TRUE(turret->boltPrefab) << path;
                const auto* bolt = turret->boltPrefab->root().GetComponent<WandBolt>();
                ASSERT_NE(bolt, nullptr) << path;
                EXPECT_GT(bolt->speed, 0) << path;
                EXPECT_GT(turret->damageMin, 0) << path;
                // Equal ends are allowed: such a turret deals the same damage at every level.
                EXPECT_GE(turret->damageMax, turret->damageMin) << path;
                EXPECT_GT(turret->countOfBoltsMin, 0) << path;
                EXPECT_GT(turret->attackRadius, 0) << path;
            }
            const auto* shooter = t->root().GetComponent<wep_GenericBulletShooter>();
            // Skips the rest of the loop body for templates without a shooter, so a check meant
            // for other families has to stand above this line.
            if (shooter == nullptr) continue;
            ++shooters;
            EXPECT_TRUE(shooter->MuzzleObject) << path;
            // Compares addresses: the finder the shooter refers to has to be the one on its own
            // root.
            EXPECT_EQ(shooter->Targetfinder.get(), t->root().GetComponent<wep_TargetFinder>()) << path;
            ASSERT_TRUE(shooter->ProjectilePrefab) << path;
            EXPECT_NE(shooter->ProjectilePrefab->root().GetComponent<GenericProjectile>(), nullptr) << path;
            EXPECT_GT(shooter->StartContactDamage, 0) << path;
        }
    }
    // With no shooter found, the checks in the loop would have passed without testing anything.
    EXPECT_GT(shooters, 0);
    // Five levels of each family and of each crafted item built on it (reaper, quake, miasma).
    EXPECT_EQ(orbitals, 10);
    EXPECT_EQ(mortars, 10);
    EXPECT_EQ(deniers, 10);
    for (const char* modifier : {"ProjectileWanderer", "proj_mod_aimOwner", "proj_mod_returnAfterFirstHit"})
        EXPECT_EQ(modifiersUsed.count(modifier), 1u) << "no shipped projectile uses " << modifier;
    ASSERT_EQ(wandLevels.size(), 5u);
    // Directory iteration has no specified order, and adjacent_find sees only neighbours, so equal
    // raises must be sorted next to each other first. For example 2, 6, 2 would slip through
    // unsorted.
    std::sort(wandLevels.begin(), wandLevels.end());
    EXPECT_EQ(std::adjacent_find(wandLevels.begin(), wandLevels.end()), wandLevels.end());  // all differ
    // A turret's values reach their upper ends at level 10, so the best wand gets there and does
    // not spend levels beyond it.
    EXPECT_EQ(wandLevels.back(), 10);
    // Every weapon template the catalogue offers is one of the files read above.
    std::set<std::string> offered;
    // Reads the catalogue as plain JSON, so a path is collected wherever it appears, whatever type
    // holds it.
    CollectAssets(nlohmann::json::parse(std::ifstream(library.root() / "data/Catalogue.json")), offered);
    int offeredWeapons = 0;
    for (const std::string& path : offered) {
        // The catalogue names other kinds of asset too; these are skipped because only the weapon
        // templates were read in the loop.
        if (path.rfind("weapons/templates/", 0) != 0) continue;
        ++offeredWeapons;
        EXPECT_TRUE(seen.count(path) == 1)
            << "the catalogue offers " << path << ", which is not in the folder";
    }
    // Guards against a changed path prefix, which would skip every entry and let the loop pass
    // empty.
    EXPECT_GT(offeredWeapons, 0);
    for (const char* award : {"loot/Coin.json", "loot/Healing.json"}) {
        auto a = library.Load<Award>(award);
        ASSERT_TRUE(a) << library.lastError().ToString();
        EXPECT_TRUE(a->prefabAward) << award;
    }
    EXPECT_NE(library.LoadTemplate("loot/templates/Chest.json")->root().GetComponent<LootboxController>(),
              nullptr);
}

// Every receipt asks for levels the catalogue has and makes an item that looks like no other: its
// icon is its own and its level templates are its own files.
TEST(ShippedWeaponsAndLoot, EveryReceiptMakesAnItemOfItsOwnLook) {
    eng::test::TestScene scene;
    RegisterGameTypes();
    eng::AssetLibrary library;
    auto catalogue = library.Load<LevelingContents>("data/Catalogue.json");
    ASSERT_TRUE(catalogue) << library.lastError().ToString();
    // Searches weapons before artifacts and returns the first item of that name, or nullptr. The
    // pointer leads into the loaded catalogue, so it is good only while the catalogue is held and
    // its lists stay unchanged.
    auto find = [&](const std::string& name) -> const CharacterItem* {
        for (const auto* items : {&catalogue->Weapons, &catalogue->Artifacts})
            for (const CharacterItem& item : *items)
                if (item.Name == name) return &item;
        return nullptr;
    };
    ASSERT_GE(catalogue->CraftingReceipts.size(), 6u);
    for (const CraftingReceipt& receipt : catalogue->CraftingReceipts) {
        const std::string& result = receipt.ResultItem.ItemName;
        for (const ItemLevelName& need : receipt.NeedItems) {
            const CharacterItem* item = find(need.ItemName);
            ASSERT_NE(item, nullptr) << result << " needs " << need.ItemName;
            // Item levels count from 0: an item with five levels can be asked for levels 0 to 4,
            // and 5 would fail.
            EXPECT_LT(need.ItemLevel, static_cast<int>(item->Levels.size())) << result;
        }
        const CharacterItem* made = find(result);
        ASSERT_NE(made, nullptr) << result;
        // The comparisons below read Levels[0], so an empty list has to stop the test here.
        ASSERT_FALSE(made->Levels.empty()) << result;
        EXPECT_FALSE(made->canDropped) << result << " is only crafted";
        // The crafted item's first level stands for its look and is compared with every level of
        // the other items, in both lists.
        for (const auto* items : {&catalogue->Weapons, &catalogue->Artifacts}) {
            for (const CharacterItem& other : *items) {
                // Items are told apart by name, so the crafted item is not compared with itself.
                if (other.Name == result) continue;
                for (const ItemLevel& level : other.Levels) {
                    EXPECT_NE(level.ItemLevelSprite, made->Levels[0].ItemLevelSprite)
                        << result << " / " << other.Name;
                    EXPECT_NE(level.ItemPrefab, made->Levels[0].ItemPrefab) << result << " / " << other.Name;
                }
            }
        }
    }
}

}  // namespace
