/*
 * Drives a turret that fires bursts of bolts at tagged enemies, and checks its level scaling,
 * timing, targeting and the flight of its bolts. TurretScene holds a disabled turret with easy
 * numbers; a test adjusts it, enables it and counts bolts by object name after stepping. Enabling
 * fires the first bolt within the call, so enemies and settings must be in place before it. The
 * last test builds the turret from a template with a leveler, as a wand item does.
 */
#include "game/weapons/WandTurret.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/weapons/WandBolt.h"
#include "game/weapons/WandTurretLeveler.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Named;

// A bolt template: a WandBolt on a kinematic body with a small sphere, a trigger or solid.
std::shared_ptr<eng::ObjectTemplate> Bolt(float speed, bool trigger = true,
                                          std::shared_ptr<eng::ObjectTemplate> effect = nullptr) {
    // With the default null effect a hit leaves nothing behind, so only tests that pass one can
    // look for a blast.
    auto t = std::make_shared<eng::ObjectTemplate>("Bolt");
    auto& root = t->root();
    root.AddComponent<eng::SphereCollider>(0.3f).setTrigger(trigger);
    root.AddComponent<eng::RigidBody>().setKinematic(true);
    auto& bolt = root.AddComponent<WandBolt>();
    bolt.speed = speed;
    bolt.ExplosionEffect = std::move(effect);
    return t;
}

HealthController& TaggedEnemy(eng::test::TestScene& scene, eng::Vec3 at,
                              weapon_test::Body body = weapon_test::Body::Kinematic) {
    HealthController& hc = weapon_test::Enemy(scene, at, 1, body);
    // The tag is what makes it a target: a bolt flies through an enemy of another team that lacks
    // it.
    hc.object().setTag("Enemy");
    return hc;
}

// A turret at the origin (bolts start 1 unit up): cooldown 2 -> 1, damage 10 -> 30, bolts 1 -> 4,
// a quarter second between bolts, 1/8 s frames. The turret is created disabled so that a test can
// set it up before its first burst.
struct TurretScene {
    // 0.125 is exact in binary, so the frame sums carry no rounding, and a bolt spacing of 0.25 s
    // is exactly two frames.
    eng::test::TestScene scene{0.125f};
    eng::SceneObject& holder = scene.Create("Turret");
    WandTurret& turret = Make(holder);

    static WandTurret& Make(eng::SceneObject& o) {
        auto& t = o.AddComponent<WandTurret>();
        // Disabled before anything is set, so no burst can start with half of the values.
        t.setEnabled(false);
        t.cooldownMin = 2;
        t.cooldownMax = 1;
        t.damageMin = 10;
        t.damageMax = 30;
        t.countOfBoltsMin = 1;
        t.countOfBoltsMax = 4;
        t.timeBetweenBolts = 0.25f;
        t.attackRadius = 10;
        // Speed 0 keeps the bolts where they appear, so none reaches an enemy and the count equals
        // the shots fired.
        t.boltPrefab = Bolt(0);
        return t;
    }
    TurretScene() { eng::Time::setTimeScale(1); }
    // Resets the static time scale even if a test ends while paused, so later tests do not start
    // frozen.
    ~TurretScene() { eng::Time::setTimeScale(1); }
    size_t Bolts() { return Named(scene, "Bolt").size(); }
};

TEST(WandTurret, LevelsInterpolateBetweenTheEndsTruncateCountsAndClampAboveTen) {
    struct Case {
        float level;
        float cooldown, dmg;
        int bolts;
    } cases[] = {{0, 2, 10, 1}, {5, 1.5f, 20, 2}, {10, 1, 30, 4}, {12, 1, 30, 4}};
    TurretScene s;
    for (const Case& c : cases) {
        s.turret.levelOfGun = c.level;
        EXPECT_FLOAT_EQ(s.turret.cooldown(), c.cooldown) << c.level;
        EXPECT_FLOAT_EQ(s.turret.dmg(), c.dmg) << c.level;
        EXPECT_EQ(s.turret.countOfBolts(), c.bolts) << c.level;
    }
    s.turret.levelOfGun = 10;
    s.turret.IncreaseLevelOfTurret();
    EXPECT_FLOAT_EQ(s.turret.levelOfGun, 11);  // no cap on the level itself
}

TEST(WandTurret, BurstsFireTheirBoltsApartThenWaitTheCooldownFrozenWhenPaused) {
    TurretScene s;
    TaggedEnemy(s.scene, {0, 0, 5});
    // The bolts leave at 0, 0.25, 0.5 and 0.75 s. The last one's spacing runs to 1 s and the
    // cooldown to 2 s, when the next burst begins.
    s.turret.levelOfGun = 10;   // 4 bolts, cooldown 1
    s.turret.setEnabled(true);  // the first bolt at once
    EXPECT_EQ(s.Bolts(), 1u);
    s.scene.Step(2);  // 0.25 s
    EXPECT_EQ(s.Bolts(), 2u);
    eng::Time::setTimeScale(0);
    // 2.5 s of frames at scale 0 add nothing to the burst's clock.
    s.scene.Step(20);
    EXPECT_EQ(s.Bolts(), 2u);
    eng::Time::setTimeScale(1);
    s.scene.Step(4);  // 0.75 s: the fourth and last
    EXPECT_EQ(s.Bolts(), 4u);
    s.scene.Step(9);  // 1.875 s: after the last bolt's spacing and within the cooldown
    EXPECT_EQ(s.Bolts(), 4u);
    s.scene.Step();  // 2 s: the next burst
    EXPECT_EQ(s.Bolts(), 5u);
}

TEST(WandTurret, NoBoltWhenEveryEnemyIsOutOfRangeOrTheBurstIsEmpty) {
    TurretScene s;
    TaggedEnemy(s.scene, {0, 0, 10});  // exactly at the radius: not strictly within
    s.turret.setEnabled(true);
    s.scene.StepSeconds(5);
    EXPECT_EQ(s.Bolts(), 0u);

    TurretScene empty;
    TaggedEnemy(empty.scene, {0, 0, 3});
    // The level is still 0, so the lower end alone sets the count and each burst has no bolts.
    empty.turret.countOfBoltsMin = 0;
    empty.turret.setEnabled(true);
    empty.scene.StepSeconds(5);
    EXPECT_EQ(empty.Bolts(), 0u);
}

TEST(WandTurret, ABoltFliesFlatAtTheNearestEnemyHitsItOnceAndExplodes) {
    struct Case {
        const char* name;
        bool trigger;
        weapon_test::Body body;
    } cases[] = {{"trigger", true, weapon_test::Body::Kinematic},
                 {"solid", false, weapon_test::Body::Dynamic}};
    for (const Case& c : cases) {
        TurretScene s;
        auto blast = std::make_shared<eng::ObjectTemplate>("Blast");
        s.turret.boltPrefab = Bolt(8, c.trigger, blast);
        HealthController& far = TaggedEnemy(s.scene, {6, 1, 0}, c.body);
        HealthController& near = TaggedEnemy(s.scene, {0, 1, 4}, c.body);
        s.turret.setEnabled(true);
        auto bolts = Named(s.scene, "Bolt");
        ASSERT_EQ(bolts.size(), 1u) << c.name;
        // Refers into the bolt itself, so it must not be read after the hit destroys it.
        const eng::Transform& t = bolts[0]->transform();
        // A bolt points its forward at the sky and travels along its up axis, so the heading is
        // read from up.
        EXPECT_NEAR(t.forward().y, 1, 1e-4) << c.name;
        EXPECT_NEAR(t.up().z, 1, 1e-4) << c.name;  // toward the nearer enemy
        EXPECT_FLOAT_EQ(bolts[0]->GetComponent<WandBolt>()->dmg, 10) << c.name;
        // Two frames are 0.25 s, or 2 units at speed 8.
        s.scene.Step(2);
        EXPECT_NEAR(t.position().y, 1, 1e-4) << c.name;  // flat
        EXPECT_NEAR(t.position().z, 2, 1e-3) << c.name;

        // 1.25 s after firing, the hit is done, the blast is still within its 2 s, and the next
        // burst is not yet due.
        s.scene.StepSeconds(1);
        EXPECT_FLOAT_EQ(near.currentHP, 90) << c.name;
        EXPECT_FLOAT_EQ(far.currentHP, 100) << c.name;
        EXPECT_TRUE(Named(s.scene, "Bolt").empty()) << c.name;
        EXPECT_EQ(Named(s.scene, "Blast").size(), 1u) << c.name;
        s.turret.setEnabled(false);  // no second burst
        s.scene.StepSeconds(2);      // the effect goes 2 s after the hit
        EXPECT_TRUE(Named(s.scene, "Blast").empty()) << c.name;
    }
}

TEST(WandTurret, ABoltPassesWhatIsNoEnemyAndVanishesAfterFourSeconds) {
    TurretScene s;
    s.turret.boltPrefab = Bolt(2);
    // At 9 units it is inside the attack radius, so the turret has something to fire at; it is
    // moved away once the bolt is out.
    HealthController& target = TaggedEnemy(s.scene, {0, 1, 9});
    HealthController& untagged = weapon_test::Enemy(s.scene, {0, 1, 2}, 1, weapon_test::Body::Kinematic);
    auto& wall = s.scene.Create("Wall");
    wall.transform().setPosition({0, 1, 4});
    wall.AddComponent<eng::BoxCollider>(eng::Vec3{2, 2, 0.2f});
    s.turret.setEnabled(true);
    s.turret.setEnabled(false);                           // that one bolt only
    target.object().transform().setPosition({0, 1, 30});  // out of the bolt's reach
    // The bolt has flown 7 units, past both the untagged enemy at z = 2 and the wall at z = 4.
    s.scene.StepSeconds(3.5f);
    EXPECT_FLOAT_EQ(untagged.currentHP, 100);
    EXPECT_EQ(s.Bolts(), 1u);
    s.scene.StepSeconds(0.75f);
    EXPECT_EQ(s.Bolts(), 0u);
}

TEST(WandTurret, DisablingStopsTheBurstAndEnablingStartsAFreshOneAtOnce) {
    TurretScene s;
    TaggedEnemy(s.scene, {0, 0, 5});
    s.turret.levelOfGun = 10;
    s.turret.setEnabled(true);
    s.scene.Step(2);
    ASSERT_EQ(s.Bolts(), 2u);
    s.turret.setEnabled(false);
    // The first bolt is 3.5 s old when the test ends, under its 4 s of life; a longer wait would
    // let old bolts vanish and spoil the counts.
    s.scene.StepSeconds(3);
    EXPECT_EQ(s.Bolts(), 2u);
    s.turret.setEnabled(true);
    // A resumed burst would still have waited out its spacing; a third bolt within the call shows
    // a new start.
    EXPECT_EQ(s.Bolts(), 3u);
    s.scene.Step(2);
    EXPECT_EQ(s.Bolts(), 4u);
}

TEST(WandTurretLeveler, RaisesTheTurretBeforeItsFirstBurst) {
    eng::test::TestScene scene{0.125f};
    TaggedEnemy(scene, {0, 0, 5});
    auto item = std::make_shared<eng::ObjectTemplate>("Wand");
    // Make leaves the turret disabled, so it is enabled on the template for the copy to fire
    // without further calls.
    TurretScene::Make(item->root()).setEnabled(true);
    item->root().AddComponent<WandTurretLeveler>().Levels = 10;
    eng::SceneObject* wand = scene.engine().Instantiate(*item);
    ASSERT_NE(wand, nullptr);
    EXPECT_FLOAT_EQ(wand->GetComponent<WandTurret>()->levelOfGun, 10);
    // At level 0 the burst would be a single bolt followed by a 2 s cooldown, so four bolts by now
    // show that the raise came first.
    scene.Step(6);  // 0.75 s: the whole level-10 burst of 4
    EXPECT_EQ(Named(scene, "Bolt").size(), 4u);
}

}  // namespace
