#include "game/loot/LootboxController.h"

#include <gtest/gtest.h>

#include "tests/game/loot/LootRig.h"

namespace {

using loot_test::LootRun;
using loot_test::MakeEffect;
using loot_test::RecordingAward;

std::shared_ptr<RecordingAward> Recording(eng::TemplateRef effect, int stackCount = 1) {
    auto a = std::make_shared<RecordingAward>();
    a->prefabAward = std::move(effect);
    a->stackCount = stackCount;
    return a;
}

// The effects fly from the chest to the player and deliver through real particle collisions: the
// amount is granted in one call when the effect starts, and the shares add up to it.
TEST_F(LootRun, ParticlesReachThePlayerAndTheirSharesAddUpToTheAmount) {
    struct Case {
        int stackCount;
        int particles;
        const char* share;
    };
    for (const Case c : {Case{1, 10, "hit 1.00"}, Case{3, 3, "hit 3.33"}}) {
        SCOPED_TRACE(c.stackCount);
        auto award = Recording(MakeEffect("Fx"), c.stackCount);
        AwardsList loot{std::make_shared<Awards>(award, 10)};
        OpenChest(loot);
        scene.StepSeconds(0.08f);
        EXPECT_TRUE(award->calls->empty());  // still opening
        scene.StepSeconds(0.04f);
        ASSERT_EQ(*award->calls, std::vector<std::string>{"add 10"});

        auto* fx = scene.engine().FindByName("Fx");
        ASSERT_NE(fx, nullptr);
        auto& ps = *fx->GetComponent<eng::ParticleSystem>();
        EXPECT_EQ(ps.emission.bursts[0].cycleCount, c.particles);
        EXPECT_FLOAT_EQ(ps.emission.bursts[0].repeatInterval, 1.0f / static_cast<float>(c.particles));
        EXPECT_EQ(ps.emission.bursts[0].maxCount, 1);
        EXPECT_NEAR(fx->transform().position().y, 1.0f, 1e-5f);  // moved to the chest's spout

        scene.StepSeconds(4.0f);
        EXPECT_EQ(award->calls->size(), static_cast<size_t>(c.particles) + 1);
        EXPECT_EQ(award->calls->at(1), c.share);
        EXPECT_NEAR(award->delivered, 10.0f, 1e-4f);
        EXPECT_EQ(Count("Fx"), 0u);  // the last share removed the effect
        EXPECT_EQ(Count("Chest"), 0u);
    }
}

TEST_F(LootRun, AnAmountBelowTheStackCountFliesAsOneParticleCarryingAll) {
    auto award = Recording(MakeEffect("Fx"), 5);
    auto none = Recording(MakeEffect("Empty"), 1);
    AwardsList loot{std::make_shared<Awards>(award, 3), std::make_shared<Awards>(none, 0)};
    OpenChest(loot);
    scene.StepSeconds(0.12f);
    auto& ps = *scene.engine().FindByName("Fx")->GetComponent<eng::ParticleSystem>();
    EXPECT_EQ(ps.emission.bursts[0].cycleCount, 1);
    EXPECT_EQ(ps.emission.bursts[0].maxCount, 1);
    scene.StepSeconds(3.0f);
    EXPECT_EQ(*award->calls, (std::vector<std::string>{"add 3", "hit 3.00"}));
    EXPECT_EQ(Count("Fx"), 0u);
    EXPECT_EQ(*none->calls, std::vector<std::string>{"add 0"});  // nothing to deliver
}

// The chest's timeline: an empty list still opens, acts and closes; addingStatus falls when the
// first chest begins to close, and the whole chest copy goes, not only the controller's child.
TEST_F(LootRun, ChestsCloseOnTheirTimelineAndRemoveTheirWholeCopy) {
    AwardsList empty;
    OpenChest(empty, MakeChest(0.2f, 0.2f, 0.2f));
    scene.StepSeconds(0.1f);
    OpenChest(empty, MakeChest(0.2f, 0.6f, 0.2f));
    EXPECT_TRUE(LootboxController::addingStatus);
    scene.StepSeconds(0.36f);  // the first begins to close at 0.4 s
    EXPECT_FALSE(LootboxController::addingStatus);
    EXPECT_EQ(Count("Chest"), 2u);
    scene.StepSeconds(0.2f);  // the first ends at 0.6 s
    EXPECT_EQ(Count("Chest"), 1u);
    EXPECT_EQ(Count("Lid"), 1u);
    scene.StepSeconds(0.6f);
    EXPECT_EQ(Count("Chest"), 0u);
}

TEST_F(LootRun, TheChestKeepsTheRecordsWhenTheirOwnerGoes) {
    auto award = Recording(nullptr);
    auto loot = std::make_unique<AwardsList>(AwardsList{std::make_shared<Awards>(award, 4)});
    auto& chest = OpenChest(*loot);
    EXPECT_EQ(chest.lootList()[0].get(), (*loot)[0].get());  // the same record, not a copy
    loot.reset();                                            // the enemy and its list are gone
    scene.StepSeconds(0.2f);
    EXPECT_EQ(*award->calls, std::vector<std::string>{"add 4"});  // granted without an effect
}

TEST_F(LootRun, WithThePlayerGoneTheChestGrantsNothingAndLeavesNoEffect) {
    auto award = Recording(MakeEffect("Fx"));
    AwardsList loot{std::make_shared<Awards>(award, 5)};
    OpenChest(loot);
    scene.engine().Destroy(player().object());
    scene.StepSeconds(0.2f);
    EXPECT_TRUE(award->calls->empty());
    EXPECT_EQ(Count("Fx"), 0u);
    EXPECT_EQ(Count("Chest"), 0u);
}

// Entries without an award are skipped; an effect without a particle system or a burst is named in
// the log once and its award still granted.
TEST_F(LootRun, BrokenEntriesAndEffectsAreSkippedOrGrantedPlainly) {
    auto bare = std::make_shared<eng::ObjectTemplate>("Bare");
    auto noBurst = MakeEffect("Silent");
    const_cast<eng::ParticleSystem*>(noBurst->root().GetComponent<eng::ParticleSystem>())
        ->emission.bursts.clear();
    auto a = Recording(bare), b = Recording(noBurst);
    AwardsList loot{std::make_shared<Awards>(nullptr, 7), nullptr, std::make_shared<Awards>(a, 2),
                    std::make_shared<Awards>(b, 3)};
    OpenChest(loot);
    OpenChest(loot);
    scene.StepSeconds(0.2f);
    EXPECT_EQ(*a->calls, (std::vector<std::string>{"add 2", "add 2"}));
    EXPECT_EQ(*b->calls, (std::vector<std::string>{"add 3", "add 3"}));
    EXPECT_EQ(Count("Bare") + Count("Silent"), 0u);
    EXPECT_EQ(scene.log().lines(),
              (std::vector<std::string>{"Award effect 'Bare' has no particle system on its root: the "
                                        "award is granted without it",
                                        "Award effect 'Silent' has no emission burst: the award is "
                                        "granted without it"}));
}

}  // namespace
