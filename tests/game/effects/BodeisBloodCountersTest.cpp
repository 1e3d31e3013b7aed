/*
 * Steps a small scene and compares the exact strings that the readout component writes into its
 * labels from the pools and the static live counts. The fixture wires settings, pools and labels
 * together; a test then changes the inputs and steps the scene, because the labels are refreshed
 * during a frame. Two tests build their own scene, one without settings and one with a hidden
 * panel and an input system.
 */
#include "game/effects/BodeisBloodCounters.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/effects/RagdollOnDeath.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/CrystalXP.h"
#include "game/leveling/GemXP.h"
#include "tests/support/TestScene.h"

namespace {

struct Readout : ::testing::Test {
    eng::test::TestScene scene;
    LevelQualitySettings* settings = nullptr;
    ObjectLimitPool* bodies = nullptr;
    ObjectLimitPool* blood = nullptr;
    BodeisBloodCounters* counters = nullptr;

    void SetUp() override {
        Reset();
        settings = &scene.Spawn<LevelQualitySettings>("Settings");
        bodies = &scene.Spawn<ObjectLimitPool>("Bodies");
        // The two capacities differ, so a readout that swapped the pools would fail the string
        // checks.
        bodies->Capacity = 20;
        blood = &scene.Spawn<ObjectLimitPool>("Blood");
        blood->Capacity = 5;
        settings->BodiesPool = bodies;
        settings->BloodPool = blood;
        counters = &scene.Spawn<BodeisBloodCounters>("Counters");
        counters->BodyCount = &scene.Spawn<eng::Text>("BodyCount");
        counters->BloodCount = &scene.Spawn<eng::Text>("BloodCount");
        counters->AliveCount = &scene.Spawn<eng::Text>("AliveCount");
        counters->LootCount = &scene.Spawn<eng::Text>("LootCount");
    }
    void TearDown() override { Reset(); }
    // The counts are static and outlive the scene, so they are zeroed before and after each
    // fixture test; 12 gems left behind would otherwise show in the next loot line.
    static void Reset() {
        EnemyController::AliveEnemies = 0;
        RagdollOnDeath::CurrentRagdolls = 0;
        GemXP::CrystallsAlive = 0;
        CrystalXP::CrystallsAlive = 0;
    }
};

TEST_F(Readout, ShowsTheBudgetOfTheScenesSettings) {
    scene.Step();
    EXPECT_EQ(counters->BodyCount->text, "Bodies: 0 out of 20. Ragdolls 0");
    EXPECT_EQ(counters->BloodCount->text, "Blood: 0 out of 5.");
    EXPECT_EQ(counters->AliveCount->text, "Alive enemies: 0.");
    EXPECT_EQ(counters->LootCount->text, "Loot on ground: 0.");

    for (int i = 0; i < 3; ++i) bodies->AddToPool(&scene.Create("Body"), 100);
    blood->AddToPool(&scene.Create("Blood"), 100);
    // Set after the first step because the settings clear the enemy, ragdoll and crystal counts on
    // their first frame. Ragdolls have their own counter, hence 2 beside 3 registered bodies.
    RagdollOnDeath::CurrentRagdolls = 2;
    EnemyController::AliveEnemies = 41;
    GemXP::CrystallsAlive = 12;
    CrystalXP::CrystallsAlive = 99;  // the loot line counts gems, not crystals
    scene.Step();
    EXPECT_EQ(counters->BodyCount->text, "Bodies: 3 out of 20. Ragdolls 2");
    EXPECT_EQ(counters->BloodCount->text, "Blood: 1 out of 5.");
    EXPECT_EQ(counters->AliveCount->text, "Alive enemies: 41.");
    EXPECT_EQ(counters->LootCount->text, "Loot on ground: 12.");
}

TEST_F(Readout, MissingPoolsAndLabelsAreSkipped) {
    settings->BloodPool = nullptr;
    counters->LootCount = nullptr;
    // The preset text reveals any write: without a blood pool it must survive the frame, while the
    // alive line is still refreshed.
    counters->BloodCount->text = "unchanged";
    scene.Step();
    EXPECT_EQ(counters->BloodCount->text, "unchanged");
    EXPECT_EQ(counters->AliveCount->text, "Alive enemies: 0.");
}

TEST(ReadoutAlone, WithoutSettingsTheLabelsStay) {
    eng::test::TestScene scene;
    auto& counters = scene.Spawn<BodeisBloodCounters>("Counters");
    counters.AliveCount = &scene.Spawn<eng::Text>("AliveCount");
    scene.Step(2);
    EXPECT_EQ(counters.AliveCount->text, "");
}

// With a panel the readout starts hidden; F3 shows it (and only then are the labels written) and
// hides it again.
TEST(ReadoutPanel, F3TogglesThePanel) {
    eng::test::TestScene scene;
    eng::Input& input = scene.engine().AddSystem<eng::Input>();
    auto& settings = scene.Spawn<LevelQualitySettings>("Settings");
    auto& blood = scene.Spawn<ObjectLimitPool>("Blood");
    blood.Capacity = 5;
    settings.BloodPool = &blood;
    auto& counters = scene.Spawn<BodeisBloodCounters>("Counters");
    // The panel is a child of the component's object, so hiding it leaves the component active for
    // the next F3.
    auto& panel = scene.Create("Panel", &counters.object());
    counters.BloodCount = &panel.AddComponent<eng::Text>();
    counters.Panel = &panel;
    panel.SetActive(false);
    scene.Step();
    EXPECT_EQ(counters.BloodCount->text, "");

    input.KeyDown(eng::KeyCode::F3);
    scene.Step();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(counters.BloodCount->text, "Blood: 0 out of 5.");
    // Releasing the key must not toggle the panel, and it makes the next KeyDown a fresh press.
    input.KeyUp(eng::KeyCode::F3);
    scene.Step();
    EXPECT_TRUE(panel.activeSelf());
    input.KeyDown(eng::KeyCode::F3);
    scene.Step();
    EXPECT_FALSE(panel.activeSelf());
    input.KeyUp(eng::KeyCode::F3);
}

}  // namespace
