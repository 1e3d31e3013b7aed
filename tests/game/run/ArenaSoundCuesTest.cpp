#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "game/ArenaSoundCues.h"
#include "tests/game/loot/LootRig.h"

namespace {

using loot_test::LootRun;

// The cues follow the run's figures: a kill, a hurt, a pickup and a level-up each sound once, a
// burst of kills within the gap sounds once, and nothing sounds while the figures stand still.
TEST_F(LootRun, SoundCuesFollowTheRunsFigures) {
    auto clip = [](const char* name) {
        eng::SynthSpec synth;
        synth.duration = 0.05f;
        return eng::SynthesizeClip(name, synth);
    };
    auto& o = scene.engine().CreateObject("Sounds");
    o.AddComponent<eng::AudioSource>();
    auto& cues = o.AddComponent<arena::ArenaSoundCues>();
    cues.hit = clip("Hit");
    cues.death = clip("Death");
    cues.gemPickup = clip("Gem");
    cues.levelUp = clip("Level");
    cues.minGap = 0.5f;
    scene.Step(3);
    EXPECT_TRUE(Played().empty());

    run().playerData->enemiesKilled += 1;
    scene.Step();
    run().playerData->enemiesKilled += 1;  // within the gap
    scene.Step();
    health().ChangeHP(-5);
    scene.Step();
    hud().currentExp += 2;
    scene.Step();
    hud().currentLevel += 1;
    hud().currentExp += 3;
    scene.Step(5);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Death", "Hit", "Gem", "Level"}));
}

}  // namespace
