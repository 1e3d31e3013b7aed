#include "game/enemies/RandomSpawner.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "tests/game/enemies/SpawnerScene.h"

namespace {

using spawner_test::SpawnerScene;

TEST(RandomSpawner, BatchesStopAtTheLimitWithinABatch) {
    SpawnerScene s;
    auto& r = s.Spawner<RandomSpawner>();
    r.SpawnDistanceMinMax = {20, 30};
    r.interval = 1;
    r.CountPerSpawn = 2;
    r.SpawnLimit = 3;
    s.scene.Step();
    EXPECT_EQ(s.Spawned().size(), 2u);
    s.scene.StepSeconds(1.05f);
    EXPECT_EQ(s.Spawned().size(), 3u);
    s.scene.StepSeconds(3);
    EXPECT_EQ(s.Spawned().size(), 3u);
    EXPECT_EQ(r.spawnedCount(), 3);

    for (auto* m : s.Spawned()) {
        const eng::Vec3 off = m->transform().position() - eng::Vec3{3, 0, 4};
        EXPECT_FLOAT_EQ(off.y, 0);  // on the spawn plane: no ground here
        EXPECT_GE(off.magnitude(), 20 - 1e-3f);
        EXPECT_LE(off.magnitude(), 30 + 1e-3f);
    }
}

TEST(RandomSpawner, NothingSpawnsWhileThePlayerIsGoneButADeadPlayerStillDrawsWaves) {
    enum class Player { Never, Destroyed, Dead };
    struct Case {
        const char* name;
        Player player;
        size_t expected;
    };
    for (const Case& c : {Case{"never there", Player::Never, 0}, Case{"destroyed", Player::Destroyed, 1},
                          Case{"dead, not yet destroyed", Player::Dead, 3}}) {
        SCOPED_TRACE(c.name);
        SpawnerScene s(c.player != Player::Never, 0.125f);
        auto& r = s.Spawner<RandomSpawner>();
        r.SpawnDistanceMinMax = {20, 30};
        r.interval = 0.25f;  // with the overshoot dropped: a batch every third frame
        s.scene.Step();      // the first batch, where there is a player
        if (c.player == Player::Destroyed) s.scene.engine().Destroy(s.player->object());
        if (c.player == Player::Dead) s.player->healthController->ChangeHP(-100000);
        s.scene.StepSeconds(1);
        EXPECT_EQ(s.Spawned().size(), c.expected);
        EXPECT_EQ(r.spawnedCount(), static_cast<int>(c.expected));
    }
}

}  // namespace
