#include "game/effects/LevelQualitySettings.h"

#include <gtest/gtest.h>

#include "game/effects/RagdollOnDeath.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/CrystalXP.h"
#include "game/leveling/GemXP.h"
#include "tests/support/TestScene.h"

namespace {

// Counts itself into the live counters on its first frame, at the default execution order, the way
// the enemies do.
class CountsOnFirstFrame : public eng::Component {
public:
    int aliveSeen = -1;

protected:
    void OnFirstFrame() override {
        aliveSeen = EnemyController::AliveEnemies;
        ++EnemyController::AliveEnemies;
        ++CrystalXP::CrystallsAlive;
        ++RagdollOnDeath::CurrentRagdolls;
    }
};

struct Budget : ::testing::Test {
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        EnemyController::AliveEnemies = 0;
        EnemyController::BodyLifetime = 10;
        RagdollOnDeath::TotalPosibleRagdolls = 10;
        RagdollOnDeath::CurrentRagdolls = 0;
        CrystalXP::CrystallsAlive = 0;
        GemXP::CrystallsAlive = 0;
    }
};

TEST_F(Budget, TheSettingsClearTheCountersBeforeADefaultOrderComponentsFirstFrame) {
    // Counts left over from the previous scene.
    EnemyController::AliveEnemies = 7;
    RagdollOnDeath::CurrentRagdolls = 3;
    CrystalXP::CrystallsAlive = 5;
    GemXP::CrystallsAlive = 4;  // the gems' count is left alone: destroyed gems count themselves off

    eng::test::TestScene scene;
    auto& early = scene.Spawn<CountsOnFirstFrame>("EnemyBeforeSettings");  // created first
    auto& settings = scene.Spawn<LevelQualitySettings>("Settings");
    settings.RagdollsAtOnce = 6;
    settings.DeadBodyLifetime = 2.5f;
    auto& late = scene.Spawn<CountsOnFirstFrame>("EnemyAfterSettings");
    scene.Step();

    EXPECT_EQ(early.aliveSeen, 0);
    EXPECT_EQ(late.aliveSeen, 1);
    EXPECT_EQ(EnemyController::AliveEnemies, 2);
    EXPECT_EQ(CrystalXP::CrystallsAlive, 2);
    EXPECT_EQ(RagdollOnDeath::CurrentRagdolls, 2);
    EXPECT_EQ(RagdollOnDeath::TotalPosibleRagdolls, 6);
    EXPECT_FLOAT_EQ(EnemyController::BodyLifetime, 2.5f);
    EXPECT_EQ(GemXP::CrystallsAlive, 4);
}

TEST_F(Budget, DefaultsAndTheSceneInstance) {
    eng::test::TestScene scene;
    EXPECT_EQ(LevelQualitySettings::Instance(), nullptr);  // a scene without settings

    auto& settings = scene.Spawn<LevelQualitySettings>("Settings");
    EXPECT_EQ(settings.RagdollsAtOnce, 10);
    EXPECT_FLOAT_EQ(settings.DeadBodyLifetime, 4);
    EXPECT_FLOAT_EQ(settings.BloodLifetime, 120);
    scene.Step();
    EXPECT_FLOAT_EQ(EnemyController::BodyLifetime, 4);
    EXPECT_EQ(LevelQualitySettings::Instance(), &settings);

    // Gone with its object: the next scene's settings are found instead.
    eng::Destroy(settings.object());
    scene.Step();
    EXPECT_EQ(LevelQualitySettings::Instance(), nullptr);
    auto& next = scene.Spawn<LevelQualitySettings>("Settings2");
    EXPECT_EQ(LevelQualitySettings::Instance(), &next);
}

}  // namespace
