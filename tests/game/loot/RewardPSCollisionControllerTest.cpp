#include "game/loot/RewardPSCollisionController.h"

#include <gtest/gtest.h>

#include "tests/game/loot/LootRig.h"

namespace {

using loot_test::LootRun;
using loot_test::MakeEffect;
using loot_test::RecordingAward;

class Rewards : public LootRun {
protected:
    // An effect copy whose component has delivered `delivered` of `total` units of `award`.
    RewardPSCollisionController& Effect(std::shared_ptr<const Award> award, float total, float delivered) {
        auto tmpl = MakeEffect("Fx");
        auto* copy = scene.engine().Instantiate(*tmpl);
        auto& reward = *copy->GetComponent<RewardPSCollisionController>();
        EXPECT_EQ(reward.part.get(), copy->GetComponent<eng::ParticleSystem>());
        reward.award = std::move(award);
        reward.player = &player().object();
        reward.maxCountExperience = total;
        reward.currentCountExperience = delivered;
        return reward;
    }
};

// A healing effect removed after 60 of 100 units heals the missing 40 / 20 = 2 hit points at removal,
// refreshing the health bar; healing stops at the maximum.
TEST_F(Rewards, RemovalDeliversTheRestAndHealingIsCapped) {
    auto healing = std::make_shared<HealingAward>();
    health().currentHP = 90;
    Effect(healing, 100, 60);
    Effect(healing, 100, 0);
    RewardPSCollisionController::DestroyAll();
    scene.Step();
    EXPECT_FLOAT_EQ(health().currentHP, 97);  // 2 + 5
    EXPECT_FLOAT_EQ(hud().infoPanel->ui_playerHP->destoValue, 0.97f);
    EXPECT_EQ(Count("Fx"), 0u);

    Effect(healing, 100, 0);
    RewardPSCollisionController::DestroyAll();
    scene.Step();
    EXPECT_FLOAT_EQ(health().currentHP, 100);
}

// Without the run's player (or with the scene going away) the rest is not delivered, and nothing
// reads the torn-down run.
TEST_F(Rewards, NoRestIsDeliveredWhenTheRunOrItsPlayerIsGone) {
    auto award = std::make_shared<RecordingAward>();
    Effect(award, 10, 4);
    scene.engine().LoadSceneNow("LootRun");  // unload: the run goes with the effect
    EXPECT_TRUE(award->calls->empty());

    Effect(award, 10, 4);
    scene.engine().Destroy(LevelManager::Instance->object());
    scene.Step();
    RewardPSCollisionController::DestroyAll();
    scene.Step();
    EXPECT_TRUE(award->calls->empty());
    EXPECT_EQ(Count("Fx"), 0u);
}

}  // namespace
