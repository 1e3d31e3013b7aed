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
                          Case{"dead, not yet destroyed", Player::Dead, 5}}) {
        SCOPED_TRACE(c.name);
        SpawnerScene s(c.player != Player::Never, 0.125f);
        auto& r = s.Spawner<RandomSpawner>();
        r.SpawnDistanceMinMax = {20, 30};
        r.interval = 0.25f;  // with the overshoot carried: a batch every second frame
        s.scene.Step();      // the first batch, where there is a player
        if (c.player == Player::Destroyed) s.scene.engine().Destroy(s.player->object());
        if (c.player == Player::Dead) s.player->healthController->ChangeHP(-100000);
        s.scene.StepSeconds(1);
        EXPECT_EQ(s.Spawned().size(), c.expected);
        EXPECT_EQ(r.spawnedCount(), static_cast<int>(c.expected));
    }
}

}  // namespace

namespace {

// Batches over ten seconds at an interval of 0.25 s: the countdown carries its overshoot over, so a
// frame of 0.1 s (or one longer than the interval) brings as many as 144 frames a second do.
TEST(RandomSpawner, TheBatchRateDoesNotDependOnTheFrameRate) {
    for (const float frame : {1.0f / 144.0f, 1.0f / 60.0f, 0.1f, 0.3f}) {
        SCOPED_TRACE(frame);
        spawner_test::SpawnerScene s(true, frame);
        auto& r = s.Spawner<RandomSpawner>();
        r.SpawnDistanceMinMax = {20, 30};
        r.interval = 0.25f;
        s.scene.StepSeconds(10);
        EXPECT_NEAR(static_cast<float>(s.Spawned().size()), 40.0f, 2.0f);
    }
}

TEST(BaseSpawner, DueBatchesCarriesTheOvershootAndBoundsALongFrame) {
    float countdown = 0;
    EXPECT_EQ(BaseSpawner::DueBatches(countdown, 0.25f, 0.1f), 1);  // the first at once
    EXPECT_FLOAT_EQ(countdown, 0.15f);
    EXPECT_EQ(BaseSpawner::DueBatches(countdown, 0.25f, 0.6f), 2);
    EXPECT_NEAR(countdown, 0.05f, 1e-6f);
    EXPECT_EQ(BaseSpawner::DueBatches(countdown, 0.25f, 100.0f), BaseSpawner::kMaxBatchesPerFrame);
    EXPECT_FLOAT_EQ(countdown, 0.25f) << "what a hitch owed beyond the bound is dropped";
    for (const float interval : {0.0f, -1.0f}) {
        countdown = 0;
        EXPECT_EQ(BaseSpawner::DueBatches(countdown, interval, 0.5f), 1) << "every frame, once";
        EXPECT_EQ(BaseSpawner::DueBatches(countdown, interval, 0.5f), 1);
    }
}

}  // namespace
