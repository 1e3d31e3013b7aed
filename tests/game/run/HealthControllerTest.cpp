/*
 * Checks how HealthController applies a change of health and which notifications follow. A
 * recording character and an OnDamaged listener write into the same string, so the expected text
 * fixes their order: OnChangeHP first, then OnDamaged, then either OnDamage or Death. A table
 * covers single changes, and the remaining tests cover death, a listener that heals, and setup.
 */
#include "game/run/HealthController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/StringUtil.h"
#include "tests/support/TestScene.h"

namespace {

class RecordingCharacter : public Character_Base {
public:
    std::string calls;
    void OnDamage() override { calls += "OnDamage "; }
    void Death() override { calls += "Death "; }
    // %g drops trailing zeros, so -100.0f is logged as "-100", as the tables expect.
    void OnChangeHP(float v) override { calls += eng::Format("OnChangeHP(%g) ", v); }
};

// The character is added before the controller, which removes itself from an object that has none.
struct Health : ::testing::Test {
    eng::test::TestScene scene;
    eng::SceneObject& carrier = scene.Create("Carrier");
    RecordingCharacter& character = carrier.AddComponent<RecordingCharacter>();
    HealthController& hc = carrier.AddComponent<HealthController>();
    int damaged = 0;

    void SetUp() override {
        hc.OnDamaged.Add([this] {
            ++damaged;
            character.calls += "OnDamaged ";
        });
    }
};

TEST_F(Health, ChangeHpCases) {
    struct Case {
        float start;
        bool immune;
        float change;
        float hp;
        const char* calls;
        bool alive;
    };
    // Damage is not cut off at zero (100 - 150 = -50), but healing stops at the maximum (90 + 30 =
    // 100). Immunity blocks damage and still lets healing through. OnChangeHP reports the
    // requested change even when health stays the same.
    const Case cases[] = {
        {100, false, -100, 0, "OnChangeHP(-100) OnDamaged Death ", false},
        {100, false, -150, -50, "OnChangeHP(-150) OnDamaged Death ", false},
        {100, false, -30, 70, "OnChangeHP(-30) OnDamaged OnDamage ", true},
        {90, false, 30, 100, "OnChangeHP(30) ", true},
        {100, true, -10, 100, "OnChangeHP(-10) ", true},
        {50, true, 10, 60, "OnChangeHP(10) ", true},
        {100, false, 0, 100, "OnChangeHP(0) ", true},
    };
    for (const Case& c : cases) {
        // A new object for each case, since a dead controller ignores later changes.
        auto& obj = scene.Create("Case");
        auto& ch = obj.AddComponent<RecordingCharacter>();
        auto& h = obj.AddComponent<HealthController>();
        h.OnDamaged.Add([&ch] { ch.calls += "OnDamaged "; });
        h.currentHP = c.start;
        h.setImmunity(c.immune);
        h.ChangeHP(c.change);
        EXPECT_FLOAT_EQ(h.currentHP, c.hp) << c.change;
        EXPECT_EQ(ch.calls, c.calls) << c.change;
        EXPECT_EQ(h.IsLIfe(), c.alive) << c.change;
    }
}

TEST_F(Health, DeathHappensOnceAndTheDeadIgnoreEverything) {
    hc.ChangeHP(-150);
    // The percentage is a fraction and may be negative: -50 / 100 = -0.5.
    EXPECT_FLOAT_EQ(hc.GetHealthPercent(), -0.5f);
    hc.ChangeHP(-10);
    hc.ChangeHP(+50);
    EXPECT_EQ(character.calls, "OnChangeHP(-150) OnDamaged Death ");
    EXPECT_FLOAT_EQ(hc.currentHP, -50);
    EXPECT_EQ(damaged, 1);
}

TEST_F(Health, ListenerThatHealsDuringTheEventPreventsDeath) {
    // Runs after the fixture's listener. Health is 0 when the event fires and 5 when it returns,
    // so death must be decided after the event.
    hc.OnDamaged.Add([this] { hc.currentHP = 5; });
    hc.ChangeHP(-100);
    EXPECT_TRUE(hc.IsLIfe());
    EXPECT_EQ(character.calls, "OnChangeHP(-100) OnDamaged OnDamage ");
}

TEST(HealthSetup, StartsFullAndRemovesItselfWithoutACharacter) {
    eng::test::TestScene scene;
    auto& lone = scene.Create("Lone");
    lone.AddComponent<HealthController>();
    // The controller is gone once a frame has run.
    scene.Step();
    EXPECT_EQ(lone.GetComponent<HealthController>(), nullptr);
    EXPECT_NE(scene.engine().FindByName("Lone"), nullptr);  // the object itself stays

    auto& obj = scene.Create("Tank");
    obj.AddComponent<Character_Base>();
    auto& h = obj.AddComponent<HealthController>();
    // Health is full straight after AddComponent, with no step in between.
    EXPECT_FLOAT_EQ(h.currentHP, 100);
    EXPECT_FLOAT_EQ(h.GetHealthPercent(), 1);
    h.MaxHP = 0;  // a designer zero reads as empty, never NaN
    EXPECT_FLOAT_EQ(h.GetHealthPercent(), 0);
}

}  // namespace
