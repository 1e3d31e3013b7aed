#include "game/loot/Award.h"

#include <gtest/gtest.h>

#include "engine/audio/ClipSynth.h"
#include "game/run/AudioSourceRandomizer.h"
#include "tests/game/loot/LootRig.h"

namespace {

using loot_test::LootRun;

// Coins go into the record at once and the HUD's coin label follows with this run's coins (the
// record's lifetime total of 100 stays out of it); the other kinds leave no trace.
TEST_F(LootRun, CoinsCountAtOnceAndRelabelTheHud) {
    run().playerData->coins = 100;
    run().playerData->SaveData();
    run().playerData->LoadData(LevelManager::playerPrefsKey, nullptr);
    const int before = coins();
    Coin coin;
    coin.Adding(player().object(), 25);
    EXPECT_EQ(coins(), before + 25);
    EXPECT_EQ(hud().infoPanel->coinsTMP->text, "25");
    Diamond().Adding(player().object(), 5);
    PartMap().Adding(player().object(), 5);
    HealingAward().Adding(player().object(), 5);
    EXPECT_EQ(coins(), before + 25);
}

// A hit plays the randomizer on the effect object itself, else its plain source; healing needs a
// player argument, and without one plays nothing either.
TEST_F(LootRun, HitsPlayTheEffectsSoundByTheRandomizerFirst) {
    auto& both = scene.Create("Both");
    auto& plain = both.AddComponent<eng::AudioSource>();
    plain.clip = eng::SynthTone("plain", 440, 0.2f);
    both.AddComponent<AudioSourceRandomizer>().audioClipList = {eng::SynthTone("random", 880, 0.2f)};
    auto& only = scene.Create("Plain");
    only.AddComponent<eng::AudioSource>().clip = eng::SynthTone("plain", 440, 0.2f);
    auto& child = scene.Create("Parent");  // a source on a child does not count
    scene.Create("Child", &child).AddComponent<eng::AudioSource>().clip = eng::SynthTone("child", 440, 0.2f);

    Coin().CollisionAction(1, nullptr, both);
    Diamond().CollisionAction(1, nullptr, only);
    PartMap().CollisionAction(1, nullptr, child);
    health().currentHP = 50;
    HealingAward().CollisionAction(100, nullptr, both);
    EXPECT_FLOAT_EQ(health().currentHP, 50);
    HealingAward().CollisionAction(20, &scene.Create("Elsewhere"), only);
    EXPECT_FLOAT_EQ(health().currentHP, 51);  // the run's player heals, not the object passed
    EXPECT_EQ(Played(), (std::vector<std::string>{"random", "plain", "plain"}));
}

}  // namespace
