/*
 * Checks that a GemXP touched by the player pays its experience and coins once, leaves the
 * registry of GemXP_Manager and is destroyed at the end of the frame. Most tests send the trigger
 * event by hand; one moves a body into the trigger so that the physics world raises it.
 * CrystallsAlive and the gem list are statics, so each test also checks that they follow the gem's
 * life.
 */
#include "game/leveling/GemXP.h"

#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentEvents.h"
#include "game/leveling/GemXP_Manager.h"
#include "tests/game/leveling/PickupScene.h"

namespace {

using gems_test::PickupScene;

struct GemPickup : ::testing::Test {
    PickupScene run;

    // The gem is built at the origin, and its collider field points at the same trigger that the
    // player touches.
    GemXP& Gem(float exp, int coins) {
        eng::SceneObject& o = run.scene->Create("Gem");
        auto& trigger = o.AddComponent<eng::SphereCollider>(0.5f);
        trigger.setTrigger(true);
        auto& gem = o.AddComponent<GemXP>();
        gem.ExpCount = exp;
        gem.CoinsCount = coins;
        gem.collider = &trigger;
        return gem;
    }
};

TEST_F(GemPickup, ThePlayerCollectsExperienceAndCoinsOnceAndTheGemUnregisters) {
    GemXP& gem = Gem(3, 2);
    eng::Handle<GemXP> alive(gem);
    run.scene->Step();
    ASSERT_EQ(GemXP::CrystallsAlive, 1);
    ASSERT_EQ(GemXP_Manager::gems.size(), 1u);

    // Two player volumes touching in the same step (the body and a child tagged like it), while the
    // gem's destruction waits for the end of the frame: it is collected once.
    eng::Collider& body = run.PlayerVolume();
    eng::Collider& child = run.PlayerVolume("Hands");
    // Both events arrive before any step, so the destroyed gem is still there to receive the
    // second one; only its collected state keeps it from paying again.
    eng::ComponentEvents::TriggerEnter(gem.object(), body);
    eng::ComponentEvents::TriggerEnter(gem.object(), child);
    EXPECT_TRUE(gem.collected());
    EXPECT_FLOAT_EQ(run.hud->currentExp, 3);
    // 10 coins at the start and 2 from the gem; a second payment would show 14.
    EXPECT_EQ(run.run->playerData->coins, 12);
    EXPECT_EQ(run.coinsLabel->text, "12");

    // The end of this frame destroys the gem, and the count and the registry follow.
    run.scene->Step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(GemXP::CrystallsAlive, 0);
    EXPECT_TRUE(GemXP_Manager::gems.empty());
    EXPECT_FLOAT_EQ(run.hud->currentExp, 3);
    EXPECT_EQ(run.run->playerData->coins, 12);
}

TEST_F(GemPickup, AColliderNotTaggedPlayerChangesNothing) {
    GemXP& gem = Gem(3, 2);
    run.scene->Step();
    eng::ComponentEvents::TriggerEnter(gem.object(), run.PlayerVolume("Enemy", "Enemy"));
    // The tag is compared, so neither a different tag nor a volume that is simply not tagged as
    // the player may collect.
    eng::ComponentEvents::TriggerEnter(gem.object(), run.PlayerVolume("Untagged", ""));
    run.scene->Step();
    EXPECT_FALSE(gem.collected());
    // Being refused also means that the gem stays in the world and can still be collected later.
    EXPECT_FALSE(gem.isBeingDestroyed());
    EXPECT_FLOAT_EQ(run.hud->currentExp, 0);
    EXPECT_EQ(run.run->playerData->coins, 10);
    EXPECT_EQ(GemXP::CrystallsAlive, 1);
    EXPECT_EQ(GemXP_Manager::gems.size(), 1u);
}

// The whole path through the physics world: a player body walking into the trigger of a gem.
TEST_F(GemPickup, APlayerBodyWalkingIntoTheTriggerCollectsTheGem) {
    GemXP& gem = Gem(5, 1);
    eng::Handle<GemXP> alive(gem);
    eng::Collider& volume = run.PlayerVolume();
    volume.transform().setPosition({4, 0, 0});
    // A kinematic body goes where its transform is set and is not moved by forces, so the test
    // alone decides when the volumes meet.
    volume.object().AddComponent<eng::RigidBody>().setKinematic(true);
    run.scene->Step(2);
    // Four units away there is no contact, which shows that the later pickup comes from the move
    // and not from the first frames.
    ASSERT_TRUE(alive);
    // Half a unit from the centre of a trigger of radius 0.5, so the two volumes overlap.
    volume.transform().setPosition({0.5f, 0, 0});
    run.scene->Step(2);
    EXPECT_FALSE(alive);
    EXPECT_FLOAT_EQ(run.hud->currentExp, 5);
    EXPECT_EQ(run.run->playerData->coins, 11);
}

// Without a HUD, an info panel or a run manager the pickup still ends the gem.
TEST(GemPickupAlone, MissingHudAndRunManagerAreSkipped) {
    gems_test::ResetPickupStatics();
    {
        eng::test::TestScene scene;
        eng::SceneObject& o = scene.Create("Gem");
        auto& gem = o.AddComponent<GemXP>();
        gem.ExpCount = 1;
        eng::Handle<GemXP> alive(gem);
        scene.Step();
        eng::SceneObject& player = scene.Create("Player");
        // PickupScene would bring the HUD and the run manager along, so the player is built by
        // hand here; the tag is what makes it count as one.
        player.setTag("Player");
        eng::ComponentEvents::TriggerEnter(o, player.AddComponent<eng::SphereCollider>(0.5f));
        scene.Step();
        EXPECT_FALSE(alive);
        // With nobody to pay, the gem must still count itself out and leave the registry.
        EXPECT_EQ(GemXP::CrystallsAlive, 0);
        EXPECT_TRUE(GemXP_Manager::gems.empty());
    }
    gems_test::ResetPickupStatics();
}

}  // namespace
