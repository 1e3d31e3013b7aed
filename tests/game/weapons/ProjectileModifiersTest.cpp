/*
 * Flies a real projectile past stationary enemies and checks how two modifiers steer it.
 * ModifierScene builds an owner and a kinematic trigger shot moved along its own forward, so
 * turning the shot also bends its path. Each test adds one modifier, steps the scene and reads
 * facing, position or hit count. Hits come from the projectile's contact damage, so they need an
 * enemy of another team in the way.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/weapons/GenericProjectile.h"
#include "game/weapons/ProjectilePropogator.h"
#include "game/weapons/proj_mod_aimOwner.h"
#include "game/weapons/proj_mod_returnAfterFirstHit.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Carrier;
using weapon_test::Enemy;

// A projectile object facing +z with a straight mover; the modifier under test sits on a child, so
// the projectile is found on its ancestor.
struct ModifierScene {
    // Members are built in this order: scene comes first because the rest are created in it, and
    // shot comes before gp and look, which hang on it.
    eng::test::TestScene scene{0.05f};
    HealthController& owner = Carrier(scene, {}, 0, "Owner");
    eng::SceneObject& shot = scene.Create("Shot");
    GenericProjectile& gp = shot.AddComponent<GenericProjectile>();
    eng::SceneObject& look = scene.Create("Look", &shot);

    explicit ModifierScene(eng::Vec3 at, float speed) {
        // The time scale is static, so a value left by another test would carry over into this
        // one.
        eng::Time::setTimeScale(1);
        shot.transform().setPosition(at);
        shot.AddComponent<eng::SphereCollider>(0.3f).setTrigger(true);
        shot.AddComponent<eng::RigidBody>().setKinematic(true);
        shot.AddComponent<ProjectilePropogator>().Speed = speed;
        gp.Owner = &owner;
        gp.ContactsUntillDestroyed = -1;
        gp.ContactDamage = 5;
    }
};

TEST(proj_mod_aimOwner, FacesTowardOrAwayFromTheOwnerAndIdlesWithoutOne) {
    {
        ModifierScene s({6, 0, 0}, 4);
        auto& aim = s.shot.AddComponent<proj_mod_aimOwner>();  // toward: homes in
        // At 4 units a second the shot covers 4 of the 6 units to the owner and ends near x = 2.
        // One frame of travel is about 0.2 units, which the 0.25 tolerance absorbs.
        s.scene.StepSeconds(1);
        EXPECT_NEAR(s.shot.transform().position().x, 2, 0.25f);
        EXPECT_NEAR(s.shot.transform().position().z, 0, 0.25f);  // the first frame's step went ahead
        EXPECT_EQ(aim.GP.get(), &s.gp);
    }
    {
        ModifierScene s({0, 0, 3}, 4);
        s.look.AddComponent<proj_mod_aimOwner>().fromOwner = true;  // on a child: turns only the child
        s.scene.Step(2);
        EXPECT_NEAR(s.look.transform().forward().z, 1, 1e-4);
        eng::Engine::Current().Destroy(s.owner.object());
        // Destruction takes effect at the end of a frame, so this step must pass before the child
        // is turned by hand.
        s.scene.Step();
        s.look.transform().setRotation(eng::Quat::Euler(0, 90, 0));
        s.scene.Step(3);  // owner gone: left alone
        EXPECT_NEAR(s.look.transform().forward().x, 1, 1e-4);
    }
}

TEST(proj_mod_returnAfterFirstHit, TurnsBackOnExactlyTheChosenContactHit) {
    ModifierScene s({0, 0, 1}, 10);
    auto& turn = s.shot.AddComponent<proj_mod_returnAfterFirstHit>();
    turn.ReturnAfterHits = 2;
    Enemy(s.scene, {0, 0, 3}, 1, weapon_test::Body::Kinematic, "First");
    Enemy(s.scene, {0, 0, 6}, 1, weapon_test::Body::Kinematic, "Second");
    // 3.5 units from z = 1 reach about z = 4.5, beyond the first enemy and short of the second.
    s.scene.StepSeconds(0.35f);  // past the first: still heading away
    EXPECT_EQ(turn.hits, 1);
    EXPECT_NEAR(s.shot.transform().forward().z, 1, 1e-4);
    EXPECT_TRUE(s.scene.StepUntil([&] { return turn.hits == 2; }, 40));
    EXPECT_NEAR(s.shot.transform().forward().z, -1, 1e-4);  // toward the start point
    EXPECT_EQ(turn.StartPos, (eng::Vec3{0, 0, 1}));
    // The way back passes the first enemy again: a third hit changes nothing.
    s.scene.StepSeconds(0.6f);
    EXPECT_GE(turn.hits, 3);
    EXPECT_NEAR(s.shot.transform().forward().z, -1, 1e-4);
}

TEST(proj_mod_returnAfterFirstHit, TowardTheOwnerAndNeverWithoutContactDamage) {
    ModifierScene s({0, 0, 1}, 10);
    s.owner.object().transform().setPosition({-4, 0, 1});
    auto& turn = s.shot.AddComponent<proj_mod_returnAfterFirstHit>();
    turn.ReturnAfterHits = 1;
    turn.ReturnTowardsOwner = true;
    Enemy(s.scene, {0, 0, 3}, 1, weapon_test::Body::Kinematic);
    EXPECT_TRUE(s.scene.StepUntil([&] { return turn.hits == 1; }, 40));
    // The hit falls between z = 2 and 3, so the owner lies mostly along -x. A turn toward the
    // start point would leave x near 0.
    EXPECT_LT(s.shot.transform().forward().x, -0.8f);

    ModifierScene quiet({0, 0, 1}, 10);
    quiet.gp.ContactDamage = 0;
    auto& idle = quiet.shot.AddComponent<proj_mod_returnAfterFirstHit>();
    idle.ReturnAfterHits = 1;
    Enemy(quiet.scene, {0, 0, 3}, 1, weapon_test::Body::Kinematic);
    // Six units carry the shot well past the enemy, so a count of 0 is not for want of a meeting.
    quiet.scene.StepSeconds(0.6f);
    EXPECT_EQ(idle.hits, 0);
    EXPECT_NEAR(quiet.shot.transform().forward().z, 1, 1e-4);
}

}  // namespace
