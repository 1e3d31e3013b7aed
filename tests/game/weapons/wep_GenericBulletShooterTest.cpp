/*
 * Steps a gun through fixed frames of simulated time and judges it by the objects named "Bullet"
 * that turn up in the scene. ShooterScene builds carrier, weapon and muzzle. Each test sets the
 * gun's fields before the first Step, then reads positions, directions and projectile fields from
 * the shots. In that scene a burst starts on one frame and its first shot follows on the next,
 * which is why many tests step twice before looking. The last test swaps the plain carrier for a
 * stickman player to check the chest animation.
 */
#include "game/weapons/wep_GenericBulletShooter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/StickmanAnimation.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/Stickman.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/player/PlayerController_Stickman.h"
#include "tests/game/player/PlayerScene.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Carrier;
using weapon_test::Enemy;

// Keeps the engine's visiting order, which the tests rely on: shots[i] is taken as the i-th shot
// fired and back() as the newest.
std::vector<eng::SceneObject*> Shots(eng::test::TestScene& scene) {
    std::vector<eng::SceneObject*> out;
    scene.engine().ForEachObject([&](eng::SceneObject& o) {
        if (o.name() == "Bullet") out.push_back(&o);
        // Returning true keeps the walk going, so later shots are collected too.
        return true;
    });
    return out;
}

// Heading in degrees, 0 along +z and growing toward +x, with height ignored: (2, 0, 4) gives about
// 26.6.
float Yaw(const eng::Vec3& v) {
    return std::atan2(v.x, v.z) * 180.0f / eng::kPi;
}

// A carrier at the origin facing +z, holding a shooter with a muzzle 1 unit up and ahead.
struct ShooterScene {
    // Members initialise in declaration order and each one uses those above it, so the scene must
    // stay first, then carrier, weapon, muzzle and gun.
    eng::test::TestScene scene{0.125f};
    HealthController& carrier = Carrier(scene, {}, 3);
    eng::SceneObject& weapon = scene.Create("Weapon", &carrier.object());
    eng::SceneObject& muzzle = scene.Create("Muzzle", &weapon);
    wep_GenericBulletShooter& gun = weapon.AddComponent<wep_GenericBulletShooter>();
    wep_TargetFinder* finder = nullptr;

    explicit ShooterScene(bool withProjectile = true) {
        // The time scale is global and some tests set it to 0. It is reset here and in the
        // destructor, so a test that leaves early through an ASSERT does not freeze the next one.
        eng::Time::setTimeScale(1);
        muzzle.transform().setLocalPosition({0, 1, 1});
        gun.ProjectilePrefab = weapon_test::Bullet(withProjectile);
        gun.MuzzleObject = &muzzle;
        gun.StartProjectileCount = 1;
        gun.Cooldown = 1;
    }
    ~ShooterScene() { eng::Time::setTimeScale(1); }

    // Adds a target finder to the weapon and wires it to the gun. Tests that aim call this and
    // then write Targets by hand, so they control both the candidates and their order.
    wep_TargetFinder& Finder() {
        finder = &weapon.AddComponent<wep_TargetFinder>();
        gun.Targetfinder = finder;
        return *finder;
    }
    // Frames (counted from 1) on which projectiles appeared, over `frames` frames.
    std::vector<int> ShotFrames(int frames) {
        std::vector<int> out;
        // Starts from the shots already present, so a second call reports new ones only, with
        // frames counted from 1 again.
        size_t seen = Shots(scene).size();
        for (int f = 1; f <= frames; ++f) {
            scene.Step();
            // Pushes the frame once per new shot, so two shots in one frame list it twice. Only
            // growth in the count is seen, so the shots must outlive the measured frames.
            for (size_t n = Shots(scene).size(); seen < n; ++seen) out.push_back(f);
        }
        return out;
    }
};

TEST(wep_GenericBulletShooter, BurstsFollowTheCooldownAndIntervalInScaledTime) {
    ShooterScene s;  // 0.125 s frames
    s.gun.StartDelay = 0.5f;
    s.gun.Cooldown = 2;
    s.gun.Interval = 0.25f;
    s.gun.StartProjectileCount = 2;
    // Ready on frame 4, the shots on the next frames at the interval; the next burst 2 s after the
    // start of the first.
    EXPECT_EQ(s.ShotFrames(24), (std::vector<int>{5, 7, 21, 23}));

    eng::Time::setTimeScale(0);
    EXPECT_TRUE(s.ShotFrames(40).empty()) << "a paused game freezes the weapon";
    eng::Time::setTimeScale(1);
    // The second burst started on frame 20 and the cooldown is 16 frames, so the third starts on
    // frame 36 and fires on 37 and 39. With 24 frames already run before the pause, those are
    // frames 13 and 15 here. The 40 paused frames add nothing.
    EXPECT_EQ(s.ShotFrames(16), (std::vector<int>{13, 15}));
}

TEST(wep_GenericBulletShooter, AimsAtTheNearestTargetInsideTheSector) {
    ShooterScene s;
    auto& f = s.Finder();
    // The sector is the full width, 45 degrees to either side of forward: the ties at 26.6 degrees
    // are inside, while the enemy at 71.6 is not, although it is nearer.
    s.gun.autoaimInSector = 90;
    auto& behind = Enemy(s.scene, {0, 0, -1}, 1);
    auto& wide = Enemy(s.scene, {3, 0, 1}, 1);   // 71.6 degrees off: outside
    auto& high = Enemy(s.scene, {1, 20, 3}, 1);  // judged by its planar place
    auto& tieA = Enemy(s.scene, {-2, 0, 4}, 1);
    auto& tieB = Enemy(s.scene, {2, 0, 4}, 1);
    s.scene.Step();  // the burst starts
    // tieB is listed before tieA although it was created later, so the result shows that list
    // order settles a tie, not creation order.
    f.Targets = {&behind, &wide, &tieB, &tieA};
    s.scene.Step();  // the shot
    EXPECT_EQ(s.gun.Enemy.get(), &tieB) << "equal planar distances keep the earlier entry";
    const std::vector<eng::SceneObject*> shots = Shots(s.scene);
    ASSERT_EQ(shots.size(), 1u);
    const eng::Vec3 dir = shots[0]->transform().forward();
    EXPECT_NEAR(dir.y, 0, 1e-5f);
    // The heading is measured from the weapon at the origin, not from the muzzle one unit ahead,
    // which would give atan(2/3), about 33.7 degrees, instead of 26.6.
    EXPECT_NEAR(Yaw(dir), Yaw({2, 0, 4}), 1e-3f);

    // Its planar distance is about 3.2 against 4.5 for the ties, so it wins from the end of the
    // list. Counting its height of 20 would make it the farthest.
    f.Targets.emplace_back(&high);
    s.scene.Step();
    EXPECT_EQ(s.gun.Enemy.get(), &high);

    // With nobody left inside the sector the previous target is dropped, not kept.
    f.Targets = {&behind, &wide};
    s.scene.Step();
    EXPECT_EQ(s.gun.Enemy.get(), nullptr);
}

TEST(wep_GenericBulletShooter, TheDefaultSectorNeverAims) {
    for (bool shootIfNoEnemy : {true, false}) {
        SCOPED_TRACE(shootIfNoEnemy);
        ShooterScene s;
        auto& f = s.Finder();
        s.gun.ShootIfNoEnemy = shootIfNoEnemy;
        s.carrier.transform().setRotation(eng::Quat::Euler(-30, 90, 0));  // pitched: aim stays level
        // Yaw 90 turns the carrier toward +x, so this enemy stands dead ahead and is still not
        // picked while autoaimInSector keeps its default.
        auto& ahead = Enemy(s.scene, {5, 0, 0}, 1);
        s.scene.Step();
        f.Targets = {&ahead};
        s.scene.Step(3);
        EXPECT_EQ(s.gun.Enemy.get(), nullptr);
        const std::vector<eng::SceneObject*> shots = Shots(s.scene);
        ASSERT_EQ(shots.size(), shootIfNoEnemy ? 1u : 0u);
        if (shootIfNoEnemy) {
            EXPECT_NEAR(shots[0]->transform().forward().y, 0, 1e-5f);
            EXPECT_NEAR(Yaw(shots[0]->transform().forward()), 90, 1e-3f);
            // The pitch does move the muzzle, and the shot starts there; only its direction is
            // levelled.
            EXPECT_EQ(shots[0]->transform().position(), s.muzzle.transform().position());
        }
    }
}

TEST(wep_GenericBulletShooter, ASalvoFansOutAboutTheUpAxisAndEveryShotIsArmed) {
    ShooterScene s;
    s.gun.isSalvo = true;
    s.gun.SalvoBulletAngle = 10;
    s.gun.StartProjectileCount = 4;
    s.gun.StartContactDamage = 7;
    s.gun.StartTickDamage = 2;
    s.scene.Step(2);
    const std::vector<eng::SceneObject*> shots = Shots(s.scene);
    ASSERT_EQ(shots.size(), 4u);
    // Offsets alternate sides and widen by one step per pair. An even count is therefore lopsided:
    // four shots span -20 to 10.
    const float expected[] = {0, -10, 10, -20};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const eng::Vec3 turned = eng::Quat::Euler(0, expected[i], 0) * eng::Vec3::forward();
        EXPECT_NEAR(Yaw(shots[i]->transform().forward()), Yaw(turned), 1e-3f);
        const auto* p = shots[i]->GetComponent<GenericProjectile>();
        // The test never assigns an owner to the gun; the shots still carry the character that the
        // weapon hangs under.
        EXPECT_EQ(p->Owner.get(), &s.carrier);
        EXPECT_EQ(p->team, 3) << "the side comes from the owner at Init";
        EXPECT_FLOAT_EQ(p->ContactDamage, 7);
        EXPECT_FLOAT_EQ(p->TickDamage, 2);
    }

    // Working values written through the properties reach the next projectiles.
    s.gun.setContactDamage(11);
    // The setter only marks the gun for recalculation; the new value is applied in a later frame.
    EXPECT_TRUE(s.gun._dirty);
    // Eight more frames make ten in all: the second salvo starts on frame 9 and fires on frame 10,
    // giving 4 + 4 shots.
    s.scene.StepSeconds(1);
    const std::vector<eng::SceneObject*> later = Shots(s.scene);
    ASSERT_EQ(later.size(), 8u);
    EXPECT_FLOAT_EQ(later.back()->GetComponent<GenericProjectile>()->ContactDamage, 11);
}

// Four seconds of bursts of three, a cooldown of 0.25 s and 0.04 s between shots: the cooldown takes
// over what the countdown ran past zero, a frame brings every shot that came due in it and the last
// shot ends the burst, so 10 and 144 frames a second fire as many rounds (16 bursts) as 60 do.
TEST(wep_GenericBulletShooter, TheFiringRateDoesNotDependOnTheFrameRate) {
    for (const float frame : {1.0f / 144.0f, 1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(frame);
        ShooterScene s;
        s.scene.setFrameTime(frame);
        s.gun.Cooldown = 0.25f;
        s.gun.Interval = 0.04f;
        s.gun.StartProjectileCount = 3;
        s.scene.StepSeconds(4);
        // The tolerance is one burst, for where the last one falls against the end of the run.
        // Rounding each cooldown up to whole 0.1 s frames would take 3 frames a burst, at most 14
        // bursts or 42 shots in 40 frames, and fail.
        EXPECT_NEAR(static_cast<float>(Shots(s.scene).size()), 48.0f, 3.0f);
    }
}

TEST(wep_GenericBulletShooter, BrokenPartsFireNothingOrUnarmedShots) {
    {
        ShooterScene s(false);  // a template without a GenericProjectile is still fired
        s.scene.Step(2);
        EXPECT_EQ(Shots(s.scene).size(), 1u);
    }
    {
        ShooterScene s;
        s.gun.MuzzleObject = nullptr;
        s.scene.StepSeconds(3);
        EXPECT_TRUE(Shots(s.scene).empty());
        // Three seconds cover several cooldowns, yet the log must hold exactly one line: the
        // warning is given once, not per burst.
        EXPECT_EQ(s.scene.log().lines(),
                  std::vector<std::string>{
                      "wep_GenericBulletShooter on 'Weapon': no MuzzleObject; it does not fire"});
    }
}

TEST(wep_GenericBulletShooter, ADeadCarrierStopsFiring) {
    for (bool midBurst : {false, true}) {
        SCOPED_TRACE(midBurst);
        ShooterScene s;
        s.gun.StartProjectileCount = 3;
        s.gun.Interval = 0.25f;
        // After one frame the burst is running but nothing has been fired, so both a pending first
        // shot and the rest of a started burst are covered.
        s.scene.Step(midBurst ? 2 : 1);  // mid-burst: the first shot is out
        const size_t before = Shots(s.scene).size();
        s.carrier.ChangeHP(-100);
        // Long enough for the two or three shots still due at 0.25 s and for several further
        // cooldowns.
        s.scene.StepSeconds(5);
        EXPECT_EQ(Shots(s.scene).size(), before);
        EXPECT_FALSE(s.gun.Activated);
    }
}

// The shots reach the run's stickman: its chest turns toward each projectile and plays the attack.
class BulletShooterOnStickman : public player_test::PlayerScene {};

TEST_F(BulletShooterOnStickman, EveryShotPlaysTheAttackAnimationNumberOnTheChest) {
    eng::Animator* chest = nullptr;
    auto& p = Build<PlayerController_Stickman>({}, [&](PlayerController_Stickman& st) {
        auto& model =
            eng::Stickman::Build(scene.engine(), &st.transform(), std::make_shared<eng::Material>("Hero"),
                                 eng::Stickman::CreateMesh());
        // AddAnimators returns one animator and hands the chest's back through the pointer. The
        // lambda captures by reference, so chest stays usable after Build returns.
        st.animator = &eng::StickmanAnimation::AddAnimators(model, true, &chest);
        st.ChestAnimator = chest;
    });
    auto& weapon = scene.Create("Weapon", &p.object());
    auto& gun = weapon.AddComponent<wep_GenericBulletShooter>();
    gun.ProjectilePrefab = weapon_test::Bullet();
    gun.MuzzleObject = &weapon;
    gun.StartProjectileCount = 1;
    gun.AttackAnimationNumber = 3;
    gun.Cooldown = 10;
    // The rest pose must be read before the first Step, since firing turns the chest.
    const eng::Quat rest = chest->transform().localRotation();
    // Turns the weapon, which is also the muzzle, 30 degrees off the body, so the chest has a real
    // turn to make and to undo.
    weapon.transform().setLocalRotation(eng::Quat::Euler(0, 30, 0));
    scene.Step(3);
    ASSERT_EQ(Shots(scene).size(), 1u);
    EXPECT_EQ(chest->GetInteger("AttackNumber"), 3);
    EXPECT_EQ(chest->transform().localRotation(), rest) << "the attack puts the chest back in its rest pose";
}

}  // namespace
