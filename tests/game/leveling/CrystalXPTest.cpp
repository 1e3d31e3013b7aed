/*
 * Checks the homing pickup CrystalXP from rest to collection. A trigger event from the player's
 * collider gives the crystal its target, after which it accelerates each frame until it is less
 * than one unit away and pays experience to the HUD and coins to the run. The events are sent by
 * hand through ComponentEvents, so these tests do not depend on the physics world finding a
 * contact. A last test covers the rigid body, which is held down until Drop throws it up.
 */
#include "game/leveling/CrystalXP.h"

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentEvents.h"
#include "tests/game/leveling/PickupScene.h"

namespace {

using gems_test::PickupScene;

// Frames of 0.1 s: with acceleration 100 the crystal moves 1, 2, 3... units in successive frames.
struct Homing : ::testing::Test {
    PickupScene run{0.1f};
    eng::Collider* player = nullptr;

    CrystalXP& Crystal(const eng::Vec3& at) {
        eng::SceneObject& o = run.scene->Create("Crystal");
        o.transform().setPosition(at);
        o.AddComponent<eng::SphereCollider>(1.0f).setTrigger(true);
        auto& c = o.AddComponent<CrystalXP>();
        c.ExpCount = 4;
        c.CoinsCount = 3;
        return c;
    }
    void SetUp() override { player = &run.PlayerVolume(); }
};

TEST_F(Homing, TheCrystalWaitsForThePlayerThenFliesInFasterAndIsCollectedOnce) {
    CrystalXP& c = Crystal({10, 0, 0});
    // The handle turns empty when the crystal is destroyed, so it can be asked after the reference
    // c is no longer usable.
    eng::Handle<CrystalXP> alive(c);
    run.scene->Step(3);
    EXPECT_EQ(CrystalXP::CrystallsAlive, 1);
    EXPECT_EQ(c.transform().position(), (eng::Vec3{10, 0, 0}));  // no target yet

    eng::ComponentEvents::TriggerEnter(c.object(), *player);
    ASSERT_EQ(c.target.get(), &player->transform());
    // A steady acceleration of 100 from rest covers 50 t^2: 0.5, 2, 4.5, 8 units after 0.1 .. 0.4 s,
    // at any frame length.
    run.scene->Step();
    // One frame of 0.1 s at acceleration 100 gives speed 10, yet the crystal has moved only 0.5,
    // the average of the old and new speed times the frame.
    EXPECT_FLOAT_EQ(c.currentSpeed, 10);
    EXPECT_NEAR(c.transform().position().x, 9.5f, 1e-4f);
    run.scene->Step();
    EXPECT_NEAR(c.transform().position().x, 8, 1e-4f);
    // Four frames have covered 8 of the 10 units, leaving the crystal at x 2.
    run.scene->Step(2);
    EXPECT_NEAR(c.transform().position().x, 2, 1e-4f);
    EXPECT_TRUE(alive) << "two units out is not arrived";
    run.scene->Step();  // 4.5 more: lands on the player, distance 0
    EXPECT_FALSE(alive);
    EXPECT_EQ(CrystalXP::CrystallsAlive, 0);
    EXPECT_FLOAT_EQ(run.hud->currentExp, 4);
    // The run starts with 10 coins and the crystal is worth 3.
    EXPECT_EQ(run.run->playerData->coins, 13);
    EXPECT_EQ(run.coinsLabel->text, "13");
    // Further frames must not pay a second time.
    run.scene->Step(3);
    EXPECT_FLOAT_EQ(run.hud->currentExp, 4);
    EXPECT_EQ(run.run->playerData->coins, 13);
}

// Collected below one unit from the target, not at exactly one.
TEST_F(Homing, ArrivalNeedsLessThanOneUnit) {
    CrystalXP& atOne = Crystal({1, 0, 0});
    CrystalXP& inside = Crystal({0, 0, 0.99f});
    atOne.acceleration = 0;  // parked where it is
    inside.acceleration = 0;
    eng::Handle<CrystalXP> one(atOne), near(inside);
    eng::ComponentEvents::TriggerEnter(atOne.object(), *player);
    // The player volume sits at the origin, so the two crystals are exactly 1 and 0.99 away from
    // it.
    eng::ComponentEvents::TriggerEnter(inside.object(), *player);
    run.scene->Step(3);
    EXPECT_TRUE(one);
    EXPECT_FALSE(near);
    // Just one crystal's worth of 4: the parked one has a target but has paid nothing.
    EXPECT_FLOAT_EQ(run.hud->currentExp, 4);
}

TEST_F(Homing, OnlyThePlayerBecomesTheTarget) {
    CrystalXP& c = Crystal({10, 0, 0});
    // This collider carries the tag "Enemy", and it is the tag that decides whether a collider
    // becomes the target.
    eng::ComponentEvents::TriggerEnter(c.object(), run.PlayerVolume("Enemy", "Enemy"));
    run.scene->Step(5);
    EXPECT_FALSE(c.target);
    EXPECT_EQ(c.transform().position().x, 10);
}

}  // namespace

namespace {

TEST(CrystalBody, IsHeldDownEveryFrameAndDropThrowsItUp) {
    // The pickup statics outlive a scene. The inner braces destroy the scene before the second
    // reset, so nothing it does on its way out is left for the next test.
    gems_test::ResetPickupStatics();
    {
        eng::test::TestScene scene;
        auto make = [&](const char* name) -> CrystalXP& {
            eng::SceneObject& o = scene.Create(name);
            o.transform().setPosition({0, 5, 0});
            o.AddComponent<eng::SphereCollider>(0.5f);
            auto& c = o.AddComponent<CrystalXP>();
            c.rb = &o.AddComponent<eng::RigidBody>();
            // With the body's own gravity off, a downward velocity can only come from the crystal.
            c.rb->setUseGravity(false);
            return c;
        };
        CrystalXP& held = make("Held");
        CrystalXP& thrown = make("Thrown");
        // Both crystals get their first frame before Drop, so they differ in nothing but that
        // call.
        scene.Step();
        thrown.Drop();
        scene.Step(2);
        EXPECT_LT(held.rb->velocity().y, 0);
        EXPECT_GT(thrown.rb->velocity().y, 0);
    }
    gems_test::ResetPickupStatics();
}

}  // namespace
