#include "game/weapons/wep_GenericMortar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Carrier;
using weapon_test::Enemy;
using weapon_test::Named;

// A template named `name`; the blast keeps its damage on a child, as the shipped blasts do.
std::shared_ptr<eng::ObjectTemplate> Template(const std::string& name, bool projectileOnChild) {
    auto t = std::make_shared<eng::ObjectTemplate>(name);
    eng::SceneObject& holder = projectileOnChild ? t->CreateObject("Damage") : t->root();
    holder.AddComponent<eng::SphereCollider>(1.0f).setTrigger(true);
    holder.AddComponent<eng::RigidBody>().setKinematic(true);
    holder.AddComponent<GenericProjectile>();
    return t;
}

// A carrier at the origin facing +z with a mortar (muzzle 1 unit up), one shell a burst, flights of
// exactly 1 s on an arc 4 units high in the middle, 1/8 s frames.
struct MortarScene {
    eng::test::TestScene scene{0.125f};
    HealthController& carrier = Carrier(scene, {}, 3);
    eng::SceneObject& weapon = scene.Create("Weapon", &carrier.object());
    eng::SceneObject& muzzle = scene.Create("Muzzle", &weapon);
    wep_GenericMortar& mortar = weapon.AddComponent<wep_GenericMortar>();

    MortarScene() {
        eng::Time::setTimeScale(1);
        muzzle.transform().setLocalPosition({0, 1, 0});
        mortar.MuzzleObject = &muzzle;
        mortar.ProjectilePrefab = Template("Shell", false);
        mortar.ExplosionPrefab = Template("Blast", true);
        mortar.StartProjectileCount = 1;
        mortar.StartContactDamage = 30;
        mortar.Cooldown = 3;
        mortar.AirTimeMinMax = {1, 1};
        mortar.FlyCurve = eng::FloatCurve({{0, 0, 16, 16}, {0.5f, 4, 0, 0}, {1, 0, -16, -16}});
        mortar.AutoTargeting = true;
        mortar.AutoTargetRadius = 15;
    }
    ~MortarScene() { eng::Time::setTimeScale(1); }
};

TEST(wep_GenericMortar, AShellArcsOntoTheTargetAndIsReplacedByAnArmedBlast) {
    MortarScene s;
    HealthController& enemy = Enemy(s.scene, {0, 0, 8});
    s.scene.Step(2);  // ready and burst start on frame 1, the shell leaves on frame 2
    ASSERT_EQ(Named(s.scene, "Shell").size(), 1u);
    ASSERT_EQ(s.mortar.MortarProjs.size(), 1u);
    EXPECT_EQ(s.mortar.Enemy.get(), &enemy);
    EXPECT_EQ(s.mortar.MortarProjs[0].EndPos, (eng::Vec3{0, 0, 8}));  // no deviation: on the target
    s.scene.Step(4);                                                  // half way
    const eng::Vec3 mid = Named(s.scene, "Shell")[0]->transform().position();
    EXPECT_NEAR(mid.z, 4, 1e-3);
    EXPECT_NEAR(mid.y, 0.5f + 4, 1e-3);  // the track from 1 up to 0, raised by the curve
    EXPECT_TRUE(Named(s.scene, "Blast").empty());
    s.scene.Step(5);  // progress passes 1 on the ninth frame of flight
    EXPECT_TRUE(Named(s.scene, "Shell").empty());
    const auto blasts = Named(s.scene, "Blast");
    ASSERT_EQ(blasts.size(), 1u);
    const eng::Vec3 at = blasts[0]->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-4);
    EXPECT_NEAR(at.y, 0, 1e-4);  // the curve holds its last key just past 1
    EXPECT_NEAR(at.z, 8, 1e-4);
    const auto* damage = blasts[0]->GetComponentInChildren<GenericProjectile>();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->Owner.get(), &s.carrier);
    EXPECT_EQ(damage->team, 3);
    EXPECT_FLOAT_EQ(damage->ContactDamage, 30);
    EXPECT_TRUE(s.mortar.MortarProjs.empty());
}

TEST(wep_GenericMortar, EachShellDrawsItsAirTimeAndScatter) {
    MortarScene s;
    Enemy(s.scene, {0, 0, 8});
    s.mortar.isSalvo = true;
    s.mortar.StartProjectileCount = 30;
    s.mortar.AirTimeMinMax = {0.5f, 1};  // flights of 1 to 2 s
    s.mortar.ProjectileDeviation = 2;
    s.scene.Step(2);
    ASSERT_EQ(s.mortar.MortarProjs.size(), 30u);
    ASSERT_EQ(Named(s.scene, "Shell").size(), 30u);
    float lo = 1, hi = 0.5f;
    for (const auto& shell : s.mortar.MortarProjs) {
        EXPECT_GE(shell.tSpeed, 0.5f);
        EXPECT_LE(shell.tSpeed, 1.0f);
        lo = std::min(lo, shell.tSpeed);
        hi = std::max(hi, shell.tSpeed);
        EXPECT_LE(std::fabs(shell.EndPos.x), 2.0f);
        EXPECT_LE(std::fabs(shell.EndPos.z - 8), 2.0f);
        EXPECT_EQ(shell.StartPos, (eng::Vec3{0, 1, 0}));
    }
    EXPECT_LT(lo, hi);           // drawn per shell
    s.scene.StepSeconds(2.25f);  // all landed, none re-fired yet (cooldown 3)
    EXPECT_EQ(Named(s.scene, "Blast").size(), 30u);
}

TEST(wep_GenericMortar, TargetsTheNearestLivingEnemyInRangeAndNeverStartsABurstAtACorpse) {
    MortarScene s;
    Enemy(s.scene, {0, 0, 20});  // out of range
    HealthController& tieFirst = Enemy(s.scene, {5, 0, 0});
    Enemy(s.scene, {-5, 0, 0});  // as near, later in the registry
    s.scene.Step();
    EXPECT_EQ(s.mortar.Enemy.get(), &tieFirst);

    tieFirst.ChangeHP(-1000);  // dies; the other one takes over
    s.scene.Step();
    ASSERT_NE(s.mortar.Enemy.get(), nullptr);
    EXPECT_NE(s.mortar.Enemy.get(), &tieFirst);
    s.mortar.Enemy->ChangeHP(-1000);
    // With nobody left in range the dead target is kept while its object exists, but no burst starts.
    const HealthController* corpse = s.mortar.Enemy.get();
    s.scene.StepSeconds(4);
    EXPECT_EQ(s.mortar.Enemy.get(), corpse);
    EXPECT_FALSE(s.mortar.Activated);
    EXPECT_TRUE(Named(s.scene, "Shell").empty());
    EXPECT_EQ(Named(s.scene, "Blast").size(), 1u);  // only the first burst's shell
}

TEST(wep_GenericMortar, ShellsInFlightGoWithTheWeaponAndFreezeWhilePaused) {
    MortarScene s;
    Enemy(s.scene, {0, 0, 8});
    s.mortar.StartProjectileCount = 2;
    s.mortar.Interval = 0.125f;
    s.scene.Step(4);
    ASSERT_EQ(s.mortar.MortarProjs.size(), 2u);
    const eng::Vec3 before = s.mortar.MortarProjs[0].Obj->transform().position();
    eng::Time::setTimeScale(0);
    s.scene.Step(20);
    EXPECT_EQ(s.mortar.MortarProjs[0].Obj->transform().position(), before);
    EXPECT_EQ(Named(s.scene, "Shell").size(), 2u);
    eng::Time::setTimeScale(1);
    eng::Engine::Current().Destroy(s.weapon);
    s.scene.Step();
    EXPECT_TRUE(Named(s.scene, "Shell").empty());
    EXPECT_TRUE(Named(s.scene, "Blast").empty());
}

TEST(wep_GenericMortar, LosingTheTargetEndsTheBurstAndWithoutTargetingItNeverFires) {
    MortarScene s;
    HealthController& enemy = Enemy(s.scene, {0, 0, 8});
    s.mortar.StartProjectileCount = 3;
    s.mortar.Interval = 0.5f;
    s.scene.Step(2);
    EXPECT_EQ(s.mortar.MortarProjs.size(), 1u);
    eng::Engine::Current().Destroy(enemy.object());
    s.scene.Step(9);
    EXPECT_FALSE(s.mortar.Activated);
    EXPECT_EQ(Named(s.scene, "Blast").size(), 1u);  // the shell in flight still lands

    MortarScene idle;
    idle.mortar.AutoTargeting = false;
    Enemy(idle.scene, {0, 0, 4});
    idle.scene.StepSeconds(4);
    EXPECT_TRUE(Named(idle.scene, "Shell").empty());
}

}  // namespace
