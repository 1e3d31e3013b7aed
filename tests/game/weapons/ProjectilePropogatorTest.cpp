#include "game/weapons/ProjectilePropogator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Engine.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Body;
using weapon_test::Enemy;

// A bullet (kinematic body, trigger sphere of radius 0.2) flown by the straight mover through an enemy's
// dynamic capsule (radius 0.4) at 10, 60 and 144 frames a second, physics steps of 0.02 s, from several
// starting offsets. Triggers see only the poses of the physics steps, and the mover moves once per step,
// so the frame rate makes no difference: the overlap along the path is 1.2 units, so up to 30 units per
// second every offset is seen (from about 60 some pass through unseen).
TEST(ProjectilePropogator, AStraightBulletHitsADynamicEnemyUpTo30UnitsPerSecondAtAnyFrameRate) {
    for (const float frame : {0.1f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        for (int i = 0; i < 20; ++i) {
            const float speed = i < 10 ? 20.0f : 30.0f;
            const float offset = static_cast<float>(i % 10) * 0.1f;
            SCOPED_TRACE(std::to_string(speed) + " from " + std::to_string(offset) + " at a frame of " +
                         std::to_string(frame));
            eng::test::TestScene scene(frame);
            auto& enemy = Enemy(scene, {0, 0, 5}, 1, Body::Dynamic);
            auto bullet = weapon_test::Bullet();
            auto& p = *bullet->root().GetComponent<GenericProjectile>();
            p.ContactDamage = 10;
            bullet->root().AddComponent<ProjectilePropogator>().Speed = speed;
            eng::SceneObject* shot =
                scene.engine().Instantiate(*bullet, {0, 0, offset}, eng::Quat::identity());
            eng::Handle<eng::SceneObject> alive = shot;
            scene.StepSeconds(0.5f);
            EXPECT_FLOAT_EQ(enemy.currentHP, 90);
            EXPECT_FALSE(alive) << "its one contact expired it";
        }
    }
}

TEST(ProjectilePropogator, MovesAlongItsOwnForwardInGameTime) {
    eng::test::TestScene scene(0.1f);
    auto& mover = scene.Spawn<ProjectilePropogator>();
    mover.Speed = 4;
    mover.transform().setRotation(eng::Quat::Euler(0, 90, 0));
    scene.Step(10);  // one second: 50 physics steps
    EXPECT_NEAR((mover.transform().position() - mover.transform().forward() * 4).magnitude(), 0, 1e-3f);
}

}  // namespace
