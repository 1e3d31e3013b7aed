/*
 * Places enemies through `SpawnEnemy` and checks the vector helpers it shares a class with. The
 * spawner has to go through one scene step before it holds a player in `Plr`; without one, a spawn
 * call returns null and creates nothing.
 */
#include "game/enemies/BaseSpawner.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "tests/game/enemies/SpawnerScene.h"

namespace {

using spawner_test::SpawnerScene;

TEST(BaseSpawner, AnEnemyStandsOnTheGroundBelowItsSpotOrOnTheSpawnPlaneWithoutGround) {
    struct Case {
        const char* name;
        eng::LayerMask ground;
        eng::Vec3 expected;
    };
    // Player (3, 1, 4) flattened to (3, 0, 4); offset (5, 0, -2); StartPos (0, 0.5, 1).
    const Case cases[] = {
        {"on the ground", eng::LayerMask::Of(9), {8, 2.5f, 3}},
        {"no ground below", eng::LayerMask::Of(10), {8, 0.5f, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpawnerScene s;
        auto& ground = s.scene.Create("Ground");
        ground.setLayer(9);
        ground.transform().setPosition({0, 1, 0});
        ground.AddComponent<eng::BoxCollider>(eng::Vec3{100, 2, 100});  // top at y = 2
        // A trigger box on the ground layer, spanning y 8 to 12 right over the spot. The search
        // for ground has to pass through it, or the enemy would stand at 12.5 instead of 2 + 0.5.
        auto& trigger = s.scene.Create("Trigger");
        trigger.setLayer(9);
        trigger.transform().setPosition({8, 10, 2});
        trigger.AddComponent<eng::BoxCollider>(eng::Vec3{4, 4, 4}).setTrigger(true);
        auto& spawner = s.Spawner<BaseSpawner>();
        spawner.GroundLayer = c.ground;
        spawner.StartPos = {0, 0.5f, 1};
        s.scene.Step();
        ASSERT_TRUE(spawner.Plr);

        const eng::Quat turn = eng::Quat::Euler(0, 40, 0);
        eng::SceneObject* made = spawner.SpawnEnemy(s.enemy, {5, 0, -2}, turn);
        ASSERT_NE(made, nullptr);
        const eng::Vec3 at = made->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
        EXPECT_NEAR(eng::Quat::Angle(made->transform().rotation(), turn), 0, 1e-3f);
    }
}

TEST(BaseSpawner, FlatteningRemovesTheUpComponentAndShortVectorsNormalizeToZero) {
    BaseSpawner s;
    // An up vector of length 2 shows that the length is divided out: the dot product 10 over the
    // squared length 4 gives 2.5, and 2.5 * (0, 2, 0) takes away exactly the 5.
    s.BaseUp = {0, 2, 0};
    EXPECT_EQ(s.Project({1, 5, -3}), eng::Vec3(1, 0, -3));
    // A zero up vector has no direction to remove, so the input comes back whole rather than as
    // NaN.
    s.BaseUp = {};
    EXPECT_EQ(s.Project({1, 5, -3}), eng::Vec3(1, 5, -3));
    EXPECT_EQ(BaseSpawner::Normalize({0, 1e-6f, 0}), eng::Vec3::zero());
    EXPECT_EQ(BaseSpawner::Normalize({0, 0, 3}), eng::Vec3(0, 0, 1));
}

TEST(BaseSpawner, NothingIsCreatedWithoutAPlayerOrATemplate) {
    SpawnerScene s(false);
    auto& spawner = s.Spawner<BaseSpawner>();
    s.scene.Step();
    EXPECT_FALSE(spawner.Plr);
    EXPECT_EQ(spawner.SpawnEnemy(s.enemy, {}, eng::Quat::identity()), nullptr);
    EXPECT_TRUE(s.Spawned().empty());
}

}  // namespace
