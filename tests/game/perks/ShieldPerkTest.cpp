// The shield's cycle in scaled game time, its hit counting through the hub, and a level change.
#include "game/perks/ShieldPerk.h"

#include "engine/scene/Engine.h"
#include "tests/game/perks/PerkRig.h"

namespace {

using perk_test::PerkRun;

struct Shield : PerkRun {
    eng::SceneObject* bubble = nullptr;
    std::vector<eng::SceneObject*> cracks;

    // A perk object under the player, with a hidden bubble and two hidden cracks.
    ShieldPerk& Make(int maxHp, float lifeTime = 1, float cooldown = 0.5f) {
        auto& o = scene.Create("Shield", &player->object());
        bubble = &scene.Create("Bubble", &o);
        bubble->SetActive(false);
        cracks.clear();
        auto& perk = o.AddComponent<ShieldPerk>();
        for (int i = 0; i < 2; ++i) {
            cracks.push_back(&scene.Create("Crack", bubble));
            cracks.back()->SetActive(false);
            perk.Cracks.emplace_back(cracks.back());
        }
        perk.MaxHP = maxHp;
        perk.LifeTime = lifeTime;
        perk.Cooldown = cooldown;
        perk.ShieldVisual = bubble;
        return perk;
    }
    bool Up(const ShieldPerk& perk) const {
        return perk.isUp() && bubble->activeSelf() && health->Immunity() && perk.hp > 0;
    }
    bool Down(const ShieldPerk& perk) const {
        return !perk.isUp() && !bubble->activeSelf() && !health->Immunity() && perk.hp == 0;
    }
};

TEST_F(Shield, GoesUpAtTheEndOfItsFirstFrameAndCyclesInScaledTime) {
    ShieldPerk& perk = Make(2, 1.0f, 0.5f);
    EXPECT_FALSE(bubble->activeSelf());
    scene.Step();  // created between frames: up at the end of the next one
    EXPECT_TRUE(Up(perk));
    EXPECT_EQ(perk.hp, 2);
    EXPECT_EQ(hub->slotCount(EventSignal::PlayerGetHit), 1u);

    scene.StepSeconds(0.96f);
    EXPECT_TRUE(Up(perk));
    scene.StepSeconds(0.06f);
    EXPECT_TRUE(Down(perk));

    // Half speed: the 0.5 s cooldown takes a second of frames, and a pause stops it altogether.
    eng::Time::setTimeScale(0.5f);
    scene.StepSeconds(0.5f);
    EXPECT_TRUE(Down(perk));
    eng::Time::setTimeScale(0);
    scene.StepSeconds(2);
    EXPECT_TRUE(Down(perk));
    eng::Time::setTimeScale(0.5f);
    scene.StepSeconds(0.54f);
    EXPECT_TRUE(Up(perk));
    EXPECT_EQ(perk.hp, 2);
}

// A shield of MaxHP n absorbs n - 1 hits, cracking further with each, and breaks on the n-th, which
// lands; hits during the cooldown land and neither shorten nor restart it.
TEST_F(Shield, AbsorbsAllButTheLastHitThenRechargesAfterTheCooldown) {
    struct Case {
        int maxHp;
        int absorbed;
    };
    for (const Case c : {Case{1, 0}, Case{3, 2}}) {
        SCOPED_TRACE(c.maxHp);
        health->currentHP = health->MaxHP = 100;
        ShieldPerk& perk = Make(c.maxHp, 10.0f, 0.5f);
        scene.Step();
        ASSERT_TRUE(Up(perk));
        for (int i = 0; i < c.absorbed; ++i) {
            health->ChangeHP(-10);
            EXPECT_EQ(health->currentHP, 100);
            EXPECT_TRUE(Up(perk));
            EXPECT_TRUE(cracks[static_cast<size_t>(i)]->activeSelf());
        }
        health->ChangeHP(-10);  // the breaking hit lands at once
        EXPECT_EQ(health->currentHP, 90);
        EXPECT_TRUE(Down(perk));

        scene.StepSeconds(0.3f);
        health->ChangeHP(-10);
        EXPECT_EQ(health->currentHP, 80);
        scene.StepSeconds(0.18f);
        EXPECT_TRUE(Down(perk));
        scene.StepSeconds(0.06f);  // 0.5 s after the break, whatever came in between
        EXPECT_TRUE(Up(perk));
        EXPECT_EQ(perk.hp, c.maxHp);
        for (auto* crack : cracks) EXPECT_FALSE(crack->activeSelf());
        eng::Destroy(&perk.object());
        scene.Step();
        EXPECT_FALSE(health->Immunity());
        EXPECT_EQ(hub->slotCount(EventSignal::PlayerGetHit), 0u);
    }
}

// The loadout replaces the perk's object at a level change: the old one is disabled at the end of the
// frame, after the new one raised its shield, and must not take the new shield's immunity away.
TEST_F(Shield, ALevelChangeHandsTheShieldToTheNextLevel) {
    ShieldPerk& first = Make(2, 10.0f);
    scene.Step();
    ASSERT_TRUE(Up(first));

    eng::Destroy(&first.object());
    ShieldPerk& second = Make(4, 10.0f);
    scene.Step();
    EXPECT_TRUE(Up(second));
    EXPECT_EQ(second.hp, 4);
    EXPECT_EQ(hub->slotCount(EventSignal::PlayerGetHit), 1u);

    health->ChangeHP(-10);  // heard by the new shield only
    EXPECT_EQ(second.hp, 3);
    EXPECT_EQ(health->currentHP, health->MaxHP);

    // Gone while down, the old level leaves nothing behind either.
    second.PerkRestart();
    eng::Destroy(&second.object());
    scene.Step();
    EXPECT_FALSE(health->Immunity());
}

}  // namespace
