// Four minutes of the arena played by the bot with a catalogue that offers one item of each weapon
// family and nothing else: every family gets taken and every one of them kills, as the run's kills by
// weapon count them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "game/ArenaAutopilot.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/LevelingManager.h"
#include "game/run/HealthController.h"
#include "game/run/RunStats.h"
#include "tests/game/run/ArenaRun.h"

namespace {

using Arena = arena_test::ArenaRun;

// One item of each family: the shooter, the ring, the mortar, the pools, the wand, and the returning
// glaives that fly on the projectile modifiers.
const std::vector<std::string> kFamilies = {"Pistol", "Blades", "Mortar", "Toxin", "Wand", "Boomerang"};

TEST_F(Arena, ABotOfferedEveryWeaponFamilyKillsWithEachOfThem) {
    LevelingManager* leveling = LevelingManager::Instance();
    ASSERT_NE(leveling, nullptr);
    ASSERT_TRUE(leveling->LevelingData);
    auto offers = std::make_shared<LevelingContents>();
    for (const CharacterItem& item : leveling->LevelingData->Weapons) {
        for (const std::string& family : kFamilies) {
            if (item.Name != family) continue;
            offers->Weapons.push_back(item);
            offers->Weapons.back().canDropped = true;
        }
    }
    ASSERT_EQ(offers->Weapons.size(), kFamilies.size());
    leveling->LevelingData = offers;

    // The starting weapon makes room: six families for six weapon slots.
    LevelingCharacter* loadout = LevelingManager::CurrentPlayer.get();
    ASSERT_NE(loadout, nullptr);
    for (auto& slot : loadout->Weapons) {
        if (!slot) continue;
        scene->engine().Destroy(slot->CurrentObject.get());
        slot.reset();
    }
    // Someone has to kill for the first gems: the shooter starts in hand, the others come as offers.
    ASSERT_TRUE(loadout->GiveWeapon(kFamilies.front()));
    // The test is about the weapons, not the bot's dodging: the player does not die.
    HealthController* health = player()->healthController.get();
    ASSERT_NE(health, nullptr);
    health->MaxHP = health->currentHP = 1e9f;
    RunStats::Reset();

    for (int frame = 0; frame < 240 * 60; ++frame) {
        arena::PlayArena(scene->engine());
        scene->Step();
    }
    for (const std::string& family : kFamilies) {
        bool held = false;
        for (const auto& slot : loadout->Weapons) held = held || (slot && slot->ItemName == family);
        EXPECT_TRUE(held) << family << " was never taken";
        EXPECT_GT(RunStats::KillsBy(family), 0) << family;
    }
    RunStats::Reset();
}

}  // namespace
