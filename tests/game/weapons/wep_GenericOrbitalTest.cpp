/*
 * Drives a weapon that puts out a ring of blades around its carrier, and checks where the blades
 * are, how long they last and what becomes of them. OrbitalScene sets the weapon up before the
 * first Step, because the first ring goes out on that frame; blades are placed on the ring from
 * the second frame on. Tests then change the weapon between frames and compare the objects in the
 * scene with the weapon's own OrbitHelpers and Projectiles. Frames are 1/8 s, so a lifespan of 2 s
 * is 16 frames and a cooldown of 4 s is 32.
 */
#include "game/weapons/wep_GenericOrbital.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Carrier;
using weapon_test::Enemy;

std::vector<eng::SceneObject*> Blades(eng::test::TestScene& scene) {
    return weapon_test::Named(scene, "Bullet");
}

// Counts objects whatever their name, so leftovers that Blades would miss by name still show up.
size_t ObjectCount(eng::test::TestScene& scene) {
    size_t n = 0;
    scene.engine().ForEachObject(
        [&](eng::SceneObject&) {
            ++n;
            return true;
        },
        true);
    return n;
}

// Planar angle of a blade about the weapon, degrees in [0, 360), 0 along +z, growing toward +x.
float Angle(const eng::Vec3& at, const eng::Vec3& centre) {
    const float a = std::atan2(at.x - centre.x, at.z - centre.z) * 180.0f / eng::kPi;
    // atan2 gives -180 to 180; a blade at (-2, 0, 0) comes out as -90 and is reported as 270.
    return a < 0 ? a + 360 : a;
}

// Shortest way round between two angles: 359 and 1 differ by 2, not 358. The fmod lets callers
// pass sums beyond a full turn, such as ref + 270.
float AngleDiff(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

// A carrier at the origin facing +z, holding an orbital of 3 blades on a ring of radius 2, 1/8 s frames.
struct OrbitalScene {
    // Each member is built from the ones above it, so the declaration order has to stay.
    eng::test::TestScene scene{0.125f};
    HealthController& carrier = Carrier(scene, {}, 3);
    eng::SceneObject& weapon = scene.Create("Weapon", &carrier.object());
    wep_GenericOrbital& orbital = weapon.AddComponent<wep_GenericOrbital>();

    explicit OrbitalScene(bool withProjectile = true) {
        eng::Time::setTimeScale(1);
        orbital.ProjectilePrefab = weapon_test::Bullet(withProjectile);
        orbital.StartProjectileCount = 3;
        orbital.StartContactDamage = 7;
        orbital.StartTickDamage = 2;
        orbital.AngularSpeed = 90;
        orbital.OrbitalRadius = 2;
        // The cooldown runs from the ring's activation, not from its end, so these values leave 2
        // s without blades between rings.
        orbital.Cooldown = 4;
        orbital.Lifespan = 2;
    }
    ~OrbitalScene() { eng::Time::setTimeScale(1); }

    std::vector<float> Angles() {
        std::vector<float> out;
        // Blades that are gone are skipped, so an index here matches OrbitHelpers only while the
        // ring has no gaps. Angles are taken about the origin, which holds because the carrier
        // does not move.
        for (const auto& h : orbital.OrbitHelpers)
            if (const GenericProjectile* p = h.Proj.get())
                out.push_back(Angle(p->transform().position(), {}));
        return out;
    }
};

TEST(wep_GenericOrbital, BladesStartEvenlyFromForwardAndTurnAtTheAngularSpeed) {
    OrbitalScene s;
    s.scene.Step();  // the ring goes out on the first frame
    ASSERT_TRUE(s.orbital.Activated);
    ASSERT_EQ(Blades(s.scene).size(), 3u);
    for (const auto& h : s.orbital.OrbitHelpers) {
        EXPECT_EQ(h.Proj->Owner.get(), &s.carrier);
        EXPECT_FLOAT_EQ(h.Proj->ContactDamage, 7);
        EXPECT_FLOAT_EQ(h.Proj->TickDamage, 2);
    }
    s.scene.Step();  // placed after one frame of turning: 11.25 degrees
    std::vector<float> a = s.Angles();
    ASSERT_EQ(a.size(), 3u);
    // Expected at 11.25, 131.25 and 251.25 degrees: 90 degrees a second for 1/8 s, plus 120 per
    // blade.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(AngleDiff(a[i], 11.25f + 120.0f * i), 0, 0.05f) << i;
    for (const auto& h : s.orbital.OrbitHelpers)
        EXPECT_NEAR((h.Proj->transform().position() - eng::Vec3{}).magnitude(), 2, 1e-4);
    s.scene.Step(8);  // one second: a quarter circle
    const std::vector<float> b = s.Angles();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(AngleDiff(b[i], a[i] + 90), 0, 0.05f) << i;
}

TEST(wep_GenericOrbital, BladesRideAboveTheGroundOrSitOnTheRingWhenTheProbeMisses) {
    struct Case {
        const char* name;
        eng::LayerMask ground;
        float groundTop;
        float expectedY;
    };
    // A hit puts the blade at the ground's top plus ProjMoveHeight. A miss leaves it at the
    // weapon's height, 0, without that offset. The second case needs a probe that starts above the
    // weapon, as the ground lies higher than it.
    const Case cases[] = {
        {"flat ground below", eng::LayerMask::Of(9), -1, -1 + 0.5f},
        {"ground higher than the weapon", eng::LayerMask::Of(9), 3, 3 + 0.5f},
        {"ground on another layer", eng::LayerMask::Of(10), -1, 0},
        {"ground out of the probe's reach", eng::LayerMask::Of(9), -60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrbitalScene s;
        auto& ground = s.scene.Create("Ground");
        ground.setLayer(9);
        // The box is 2 high, so its centre sits 1 below the wanted top.
        ground.transform().setPosition({0, c.groundTop - 1, 0});
        ground.AddComponent<eng::BoxCollider>(eng::Vec3{100, 2, 100});
        s.orbital.Groundlayer = c.ground;
        s.orbital.ProjMoveHeight = 0.5f;
        s.scene.Step(2);
        ASSERT_EQ(s.orbital.OrbitHelpers.size(), 3u);
        for (const auto& h : s.orbital.OrbitHelpers)
            EXPECT_NEAR(h.Proj->transform().position().y, c.expectedY, 1e-3);
    }
}

TEST(wep_GenericOrbital, RingLastsItsLifespanAndReturnsAfterTheCooldownFrozenWhenPaused) {
    OrbitalScene s;  // lifespan 2 s, cooldown 4 s
    s.scene.Step();
    EXPECT_EQ(Blades(s.scene).size(), 3u);
    s.scene.Step(15);  // 1.875 s of ring
    EXPECT_EQ(Blades(s.scene).size(), 3u);
    eng::Time::setTimeScale(0);
    // Five seconds of paused frames, longer than both the lifespan and the cooldown, so a timer
    // running on unscaled time would end the ring here.
    s.scene.Step(40);
    EXPECT_TRUE(s.orbital.Activated);
    EXPECT_EQ(Blades(s.scene).size(), 3u);
    eng::Time::setTimeScale(1);
    s.scene.Step();  // 2 s: the ring ends and its blades go
    EXPECT_FALSE(s.orbital.Activated);
    EXPECT_TRUE(Blades(s.scene).empty());
    EXPECT_TRUE(s.orbital.Projectiles.empty());
    // The ring has been gone for 1.875 s. A cooldown counted from its end would bring the next one
    // at 6 s instead of 4.
    s.scene.Step(15);  // 3.875 s after the activation: still waiting
    EXPECT_TRUE(Blades(s.scene).empty());
    s.scene.Step();  // 4 s: the next ring
    EXPECT_TRUE(s.orbital.Activated);
    EXPECT_EQ(Blades(s.scene).size(), 3u);
}

TEST(wep_GenericOrbital, TheRingEndsWhenTheCarrierDiesAndNoNewRingGoesOut) {
    OrbitalScene s;
    s.orbital.Owner = &s.carrier;
    s.scene.Step(2);
    ASSERT_EQ(Blades(s.scene).size(), 3u);
    s.carrier.ChangeHP(-1000);
    // Only the third frame, far short of the 2 s lifespan, so it is the death that ends the ring.
    s.scene.Step();
    EXPECT_FALSE(s.orbital.Activated);
    EXPECT_TRUE(Blades(s.scene).empty());
    s.scene.StepSeconds(10);  // two cooldowns and more: the corpse puts out nothing
    EXPECT_TRUE(Blades(s.scene).empty());
}

TEST(wep_GenericOrbital, ChangesDuringARingReachTheLiveBladesOnTheNextFrame) {
    OrbitalScene s;
    s.scene.Step(3);
    // Remembers the blades themselves, to prove that the ring is extended and not rebuilt.
    std::vector<GenericProjectile*> before;
    for (const auto& h : s.orbital.OrbitHelpers) before.push_back(h.Proj.get());

    s.orbital.AddProj();
    s.orbital.setContactDamage(20);
    s.scene.Step();
    ASSERT_EQ(Blades(s.scene).size(), 4u);
    ASSERT_EQ(s.orbital.OrbitHelpers.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.orbital.OrbitHelpers[i].Proj.get(), before[i]);  // same blades
    for (const auto& h : s.orbital.OrbitHelpers) EXPECT_FLOAT_EQ(h.Proj->ContactDamage, 20);
    // Re-spread evenly from the ring's reference direction.
    const float ref = Angle(s.orbital._currDir, {});
    // _currDir is a direction, but measured about a zero centre it gives the heading of the first
    // blade. The others must follow at 90 degree steps, in OrbitHelpers order.
    const std::vector<float> a = s.Angles();
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(AngleDiff(a[i], ref + 90.0f * i), 0, 0.05f) << i;

    // Lowering the count removes the surplus blades instead of leaving them standing.
    s.orbital.setProjectileCount(2);
    s.scene.Step(2);
    EXPECT_EQ(Blades(s.scene).size(), 2u);
    EXPECT_EQ(s.orbital.OrbitHelpers.size(), 2u);
    const std::vector<float> c = s.Angles();
    EXPECT_NEAR(AngleDiff(c[0], c[1]), 180, 0.05f);
}

TEST(wep_GenericOrbital, ATemplateWithoutAProjectileLeavesNoObjectsBehind) {
    OrbitalScene s(false);
    // Taken before the first frame, so anything the weapon creates and fails to remove raises the
    // later count.
    const size_t start = ObjectCount(s.scene);
    s.scene.Step(2);
    // Asks for one more blade in mid-ring, so the recalculation path is tried with the unusable
    // template as well as the activation.
    s.orbital.AddProj();
    s.scene.Step(3);
    EXPECT_TRUE(s.orbital.Activated);  // the ring still runs its lifespan
    EXPECT_TRUE(s.orbital.Projectiles.empty());
    EXPECT_EQ(ObjectCount(s.scene), start);
}

TEST(wep_GenericOrbital, ABladeThatExpiresLeavesAGapUntilTheNextRing) {
    OrbitalScene s;
    s.scene.Step(2);
    // Destroys the blade from outside, as if it had expired; its helper must cope with a
    // projectile that no longer exists.
    eng::Engine::Current().Destroy(s.orbital.OrbitHelpers[0].Proj->object());
    s.scene.Step(2);
    EXPECT_EQ(Blades(s.scene).size(), 2u);
    s.orbital.setTickDamage(5);  // a recalculation does not refill the gap
    s.scene.Step();
    EXPECT_EQ(Blades(s.scene).size(), 2u);
    // That makes 45 frames. The second ring goes out on frame 33 and lasts until frame 49, so the
    // count is read while it is up.
    s.scene.Step(40);  // the next ring is whole again
    EXPECT_EQ(Blades(s.scene).size(), 3u);
}

TEST(wep_GenericOrbital, ReplacingTheWeaponTakesItsBladesAlong) {
    OrbitalScene s;
    s.scene.Step(2);
    const size_t withOneRing = ObjectCount(s.scene);
    // Every pass must go through this pointer: after the first one s.orbital refers to a destroyed
    // object.
    wep_GenericOrbital* current = &s.orbital;
    for (int level = 0; level < 3; ++level) {
        // The loadout swaps the item's object for the next level's, here with one blade more.
        auto& next = s.scene.Create("Weapon", &s.carrier.object());
        auto& orbital = next.AddComponent<wep_GenericOrbital>();
        orbital.ProjectilePrefab = current->ProjectilePrefab;
        orbital.StartProjectileCount = current->StartProjectileCount + 1;
        orbital.OrbitalRadius = 2;
        orbital.Cooldown = 4;
        orbital.Lifespan = 2;
        // The old weapon's settings are copied before this point, since current is not to be read
        // once its object is destroyed.
        eng::Engine::Current().Destroy(current->object());
        current = &orbital;
        s.scene.Step(2);
        EXPECT_EQ(Blades(s.scene).size(), static_cast<size_t>(4 + level)) << level;
        // Weapons are swapped one for one, so the total may grow only by the extra blades: 4, 5
        // and 6 against the first ring's 3. Blades left by an old weapon would push it higher.
        EXPECT_EQ(ObjectCount(s.scene), withOneRing + 1 + level) << level;
    }
}

TEST(wep_GenericOrbital, BladesHurtEnemiesTheyPass) {
    OrbitalScene s;
    s.orbital.ProjectilePrefab = weapon_test::Bullet(true, 0.5f);
    // Stands on the ring itself at 90 degrees, kinematic so that it stays there. The blade that
    // starts at 0 reaches it after about 1 s, inside both the 1.5 s run and the 2 s lifespan.
    HealthController& enemy = Enemy(s.scene, {2, 0, 0}, 1, weapon_test::Body::Kinematic);
    s.scene.StepSeconds(1.5f);
    EXPECT_LT(enemy.currentHP, 100);
}

}  // namespace
