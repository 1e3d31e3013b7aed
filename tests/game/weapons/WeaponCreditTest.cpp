#include "game/weapons/WeaponCredit.h"

#include <gtest/gtest.h>

#include "game/run/RunStats.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

// Only the blow that brings a living controller down counts, once, for the item it is credited to.
TEST(WeaponCredit, OnlyTheKillingBlowCountsForItsItem) {
    RunStats::Reset();
    eng::test::TestScene scene;
    HealthController& enemy = weapon_test::Enemy(scene, {});
    const int mortar = RunStats::CreditId("Mortar");
    EXPECT_EQ(RunStats::CreditId("Mortar"), mortar);
    EXPECT_EQ(RunStats::CreditId(""), -1);

    WeaponCredit::Damage(enemy, 60, mortar);  // hurt, alive
    EXPECT_EQ(RunStats::KillsBy("Mortar"), 0);
    WeaponCredit::Damage(enemy, 60, mortar);  // the kill
    EXPECT_EQ(RunStats::KillsBy("Mortar"), 1);
    WeaponCredit::Damage(enemy, 60, mortar);  // the corpse
    EXPECT_EQ(RunStats::KillsBy("Mortar"), 1);

    HealthController& other = weapon_test::Enemy(scene, {});
    WeaponCredit::Damage(other, 500, -1);  // a weapon outside a loadout: the damage lands, nothing counts
    EXPECT_FALSE(other.IsLIfe());
    EXPECT_EQ(RunStats::figures().creditKills.size(), 1u);
    RunStats::Reset();
}

}  // namespace
