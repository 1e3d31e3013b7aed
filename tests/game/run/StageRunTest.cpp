// The stage played through by the autopilot on seed 1, in the arena run scene as the program loads
// it, in coarse frames (0.1 s) and with the live-enemy budget lowered to 250 so that fifteen minutes
// of horde stay affordable in a sanitized build; the timetable, the bosses and the bot are the real
// ones.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/scene/Time.h"
#include "game/ArenaAutopilot.h"
#include "game/enemies/BossController.h"
#include "game/enemies/SpawnersManager.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/UI_MainManager.h"
#include "game/run/RunStats.h"
#include "game/run/StageDirector.h"
#include "tests/game/run/ArenaRun.h"

namespace {

struct StageRun : arena_test::ArenaRun {
    void SetUp() override {
        ArenaRun::SetUp();
        RunStats::Reset();
        scene->setFrameTime(0.1f);
        scene->engine().FindByPath("Waves")->GetComponent<SpawnersManager>()->MaxLiveEnemies = 250;
    }
    // Plays until `done` or `seconds` of frames have passed; whether `done` came.
    bool PlayUntil(const std::function<bool()>& done, float seconds) {
        const int frames = static_cast<int>(seconds / scene->frameTime());
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            arena::PlayArena(scene->engine());
            scene->Step();
        }
        return done();
    }
};

TEST_F(StageRun, TheDefaultCharacterReachesTheTenMinuteBoss) {
    ASSERT_TRUE(PlayUntil([] { return RunStats::figures().bossesArrived > 0; }, 700))
        << "no boss after " << UI_MainManager::Instance->timer << " s of run time";
    EXPECT_GE(UI_MainManager::Instance->timer, 600);
    EXPECT_EQ(RunStats::figures().deaths, 0);
    ASSERT_NE(player(), nullptr);
    EXPECT_TRUE(player()->IsAlive());
    ASSERT_EQ(BossController::bosses.size(), 1u);
    EXPECT_FALSE(BossController::bosses.front()->finalBoss);
}

TEST_F(StageRun, AStrongLoadoutBeatsTheStageAndSeesTheVictoryWindow) {
    LevelingCharacter& loadout = *LevelingManager::CurrentPlayer;
    for (const char* weapon : {"Blaster", "Blades", "Mortar", "Toxin", "Nova", "Storm"})
        for (int level = 0; level < 5; ++level) loadout.GiveWeapon(weapon);
    for (int level = 0; level < 5; ++level) loadout.GiveArtifact("Shield");
    StageDirector& stage = *StageDirector::Instance;
    ASSERT_TRUE(PlayUntil([&] { return stage.victoryWindow->object().activeInHierarchy(); }, 1100))
        << "bosses arrived " << RunStats::figures().bossesArrived << ", killed "
        << RunStats::figures().bossesKilled << ", deaths " << RunStats::figures().deaths;
    EXPECT_TRUE(stage.won());
    EXPECT_EQ(RunStats::figures().bossesKilled, 2);
    EXPECT_EQ(RunStats::figures().deaths, 0);
    EXPECT_GE(UI_MainManager::Instance->timer, 900);
}

}  // namespace
