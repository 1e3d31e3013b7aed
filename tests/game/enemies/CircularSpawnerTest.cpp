#include "game/enemies/CircularSpawner.h"

#include <gtest/gtest.h>

#include "tests/game/enemies/SpawnerScene.h"

namespace {

using spawner_test::SpawnerScene;

TEST(CircularSpawner, ARingStandsEvenlyAroundThePlayerFacingItsCentre) {
    SpawnerScene s;
    auto& ring = s.Spawner<CircularSpawner>();
    ring.SpawnDistanceMinMax = {10, 10};
    ring.UnitDistance = 2;
    ring.interval = 5;
    s.scene.Step();  // the first ring comes in the first active frame

    const auto made = s.Spawned();
    ASSERT_EQ(made.size(), 31u);  // floor(10 * 2 pi / 2)
    const eng::Vec3 centre{3, 0, 4};
    for (size_t k = 0; k < made.size(); ++k) {
        SCOPED_TRACE(k);
        // One step around from +z for the first, back at +z for the last.
        const eng::Vec3 d =
            eng::Quat::Euler(0, 360.0f / 31 * static_cast<float>(k + 1), 0) * eng::Vec3{0, 0, 1};
        const eng::Vec3 at = made[k]->transform().position();
        EXPECT_LT((at - (centre + d * 10)).magnitude(), 1e-3f);
        EXPECT_LT((made[k]->transform().forward() + d).magnitude(), 1e-3f);
    }
    EXPECT_LT((made.back()->transform().position() - eng::Vec3{3, 0, 14}).magnitude(), 1e-3f);
    EXPECT_EQ(ring.spawnedCount(), 1);

    // The next ring waits for the interval; the limit then stops them.
    ring.SpawnLimit = 2;
    s.scene.StepSeconds(4.9f);
    EXPECT_EQ(s.Spawned().size(), 31u);
    s.scene.StepSeconds(0.2f);
    EXPECT_EQ(s.Spawned().size(), 62u);
    s.scene.StepSeconds(12);
    EXPECT_EQ(s.Spawned().size(), 62u);
    EXPECT_EQ(ring.spawnedCount(), 2);
}

TEST(CircularSpawner, ARingTooSmallForOneSpacingIsEmptyButCounts) {
    SpawnerScene s;
    auto& ring = s.Spawner<CircularSpawner>();
    ring.SpawnDistanceMinMax = {0.1f, 0.1f};
    ring.UnitDistance = 2;
    ring.interval = 0.1f;
    ring.SpawnLimit = 1;
    s.scene.Step();
    EXPECT_EQ(ring.spawnedCount(), 1);
    ring.SpawnDistanceMinMax = {10, 10};
    s.scene.StepSeconds(1);
    EXPECT_TRUE(s.Spawned().empty());
    EXPECT_TRUE(s.scene.log().lines().empty());

    // A spacing of 0 makes empty rings too, instead of an endless one.
    ring.UnitDistance = 0;
    EXPECT_EQ(ring.RingCount(10), 0);
}

}  // namespace
