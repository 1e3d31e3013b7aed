#include "game/weapons/wep_GenericArealDenialSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Carrier;
using weapon_test::Enemy;

std::vector<eng::SceneObject*> Zones(eng::test::TestScene& scene) {
    return weapon_test::Named(scene, "Bullet");
}

// A carrier at (0, 5, 0) facing +z over ground whose top is at y = 0, dropping a zone every second
// that lives 2.5 s, 3 to 6 units away; 1/8 s frames.
struct DenialScene {
    eng::test::TestScene scene{0.125f};
    HealthController& carrier = Carrier(scene, {0, 5, 0}, 3);
    eng::SceneObject& weapon = scene.Create("Weapon", &carrier.object());
    wep_GenericArealDenialSpawner& denier = weapon.AddComponent<wep_GenericArealDenialSpawner>();

    DenialScene() {
        eng::Time::setTimeScale(1);
        auto& ground = scene.Create("Ground");
        ground.setLayer(9);
        ground.transform().setPosition({0, -1, 0});
        ground.AddComponent<eng::BoxCollider>(eng::Vec3{200, 2, 200});
        denier.Groundlayer = eng::LayerMask::Of(9);
        auto zone = weapon_test::Bullet(true, 1.0f);
        zone->root().GetComponent<GenericProjectile>()->ContactsUntillDestroyed = -1;  // a zone lasts
        denier.ProjectilePrefab = zone;
        denier.Cooldown = 1;
        denier.Lifespan = 2.5f;
        denier.DistanceMinMax = {3, 6};
        denier.StartTickDamage = 4;
    }
    ~DenialScene() { eng::Time::setTimeScale(1); }
};

TEST(wep_GenericArealDenialSpawner, DropsArmedZonesOnTheGroundInTheBandThatLiveTheirLifespan) {
    DenialScene s;
    s.scene.Step();  // the first zone on the first frame
    ASSERT_EQ(Zones(s.scene).size(), 1u);
    s.scene.Step(7);
    EXPECT_EQ(Zones(s.scene).size(), 1u);
    s.scene.Step();  // 1 s: the second
    EXPECT_EQ(Zones(s.scene).size(), 2u);
    s.scene.StepSeconds(1.5f);  // the first has lived its 2.5 s; the second and third are out
    EXPECT_EQ(Zones(s.scene).size(), 2u);
    s.scene.StepSeconds(6);  // steady state: at most three alive, the rest are gone
    for (const eng::SceneObject* zone : Zones(s.scene)) {
        const eng::Vec3 at = zone->transform().position();
        EXPECT_NEAR(at.y, 0, 1e-4);  // snapped onto the ground
        const float d = std::hypot(at.x, at.z);
        EXPECT_GE(d, 3 - 1e-4);
        EXPECT_LE(d, 6 + 1e-4);
        const auto* projectile = zone->GetComponent<GenericProjectile>();
        EXPECT_EQ(projectile->Owner.get(), &s.carrier);
        EXPECT_FLOAT_EQ(projectile->TickDamage, 4);
    }
    EXPECT_LE(Zones(s.scene).size(), 3u);
    // Records of zones that are gone do not pile up (a zone that went at the end of this frame is
    // forgotten on the next).
    EXPECT_LE(s.denier.Deniers.size(), 3u);
    EXPECT_LE(s.denier.Projectiles.size(), 3u);
}

TEST(wep_GenericArealDenialSpawner, PlacementEdgeCases) {
    struct Case {
        const char* name;
        eng::Vec2 band;
        eng::LayerMask ground;
        float expectedY;
        float maxPlanar;
    };
    const Case cases[] = {
        {"a zero band lands under the weapon", {0, 0}, eng::LayerMask::Of(9), 0, 1e-4f},
        {"no ground in reach keeps the point's height", {2, 2}, eng::LayerMask::Of(10), 5, 2 + 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DenialScene s;
        s.denier.DistanceMinMax = c.band;
        s.denier.Groundlayer = c.ground;
        s.scene.Step();
        const auto zones = Zones(s.scene);
        ASSERT_EQ(zones.size(), 1u);
        const eng::Vec3 at = zones[0]->transform().position();
        EXPECT_NEAR(at.y, c.expectedY, 1e-4);
        EXPECT_LE(std::hypot(at.x, at.z), c.maxPlanar);
    }
}

TEST(wep_GenericArealDenialSpawner, ACooldownShorterThanAFrameDropsOneZoneAFrameAndPauseFreezesIt) {
    DenialScene s;
    s.denier.Cooldown = 0.01f;
    s.denier.Lifespan = 100;
    s.scene.Step(5);
    EXPECT_EQ(Zones(s.scene).size(), 5u);
    eng::Time::setTimeScale(0);
    s.scene.Step(10);
    EXPECT_EQ(Zones(s.scene).size(), 5u);
}

TEST(wep_GenericArealDenialSpawner, DamageChangesReachLiveZonesAndZonesOutliveTheWeapon) {
    DenialScene s;
    s.scene.Step(9);
    ASSERT_EQ(s.denier.Projectiles.size(), 2u);
    s.denier.setTickDamage(11);
    s.scene.Step();
    for (const eng::SceneObject* zone : Zones(s.scene))
        EXPECT_FLOAT_EQ(zone->GetComponent<GenericProjectile>()->TickDamage, 11);
    eng::Engine::Current().Destroy(s.weapon);
    s.scene.Step();
    EXPECT_EQ(Zones(s.scene).size(), 2u);
    s.scene.StepSeconds(3);
    EXPECT_TRUE(Zones(s.scene).empty());
}

TEST(wep_GenericArealDenialSpawner, AZoneHurtsAnEnemyStandingInIt) {
    DenialScene s;
    s.denier.DistanceMinMax = {0, 0};
    s.scene.Step();
    HealthController& enemy = Enemy(s.scene, {0, 0, 0}, 1, weapon_test::Body::Kinematic);  // walks in
    s.scene.StepSeconds(1);
    EXPECT_LT(enemy.currentHP, 100);
}

}  // namespace
