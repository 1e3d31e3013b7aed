#include "game/weapons/wep_TargetFinder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Body;
using weapon_test::Carrier;
using weapon_test::Enemy;

std::vector<HealthController*> Listed(const wep_TargetFinder& f) {
    std::vector<HealthController*> out;
    for (const auto& h : f.Targets) out.push_back(h.get());
    return out;
}

// A finder on a weapon under a carrier at the origin.
wep_TargetFinder& Finder(eng::test::TestScene& scene, HealthController& carrier) {
    auto& weapon = scene.Create("Weapon", &carrier.object());
    return weapon.AddComponent<wep_TargetFinder>();
}

TEST(wep_TargetFinder, TheScanAddsEnemiesStrictlyInsideRangeInRegistryOrder) {
    eng::test::TestScene scene;
    auto& carrier = Carrier(scene);
    auto& far = Enemy(scene, {0, 0, 6});
    auto& nearB = Enemy(scene, {0, 3, 0});  // judged in 3D
    Enemy(scene, {5, 0, 0});                // exactly at Range: never added
    auto& nearA = Enemy(scene, {-1, 0, 1});
    auto& bare = scene.Create("NoHealth");  // an enemy without a health controller: nothing stays listed
    bare.AddComponent<EnemyController>();
    auto& f = Finder(scene, carrier);
    f.Range = 5;

    scene.Step();
    EXPECT_TRUE(f.Targets.empty()) << "both switches off: nothing is gathered";
    EXPECT_EQ(f.Owner.get(), &carrier);

    f.FindInRange = true;
    scene.Step();
    EXPECT_EQ(Listed(f), (std::vector<HealthController*>{&nearB, &nearA}));

    // Moving in appends; an entry that reaches exactly Range stays; beyond it, it goes.
    far.transform().setPosition({0, 0, 4});
    nearB.transform().setPosition({0, 5, 0});
    scene.Step();
    EXPECT_EQ(Listed(f), (std::vector<HealthController*>{&nearB, &nearA, &far}));
    nearB.transform().setPosition({0, 5.01f, 0});
    scene.Step();
    EXPECT_EQ(Listed(f), (std::vector<HealthController*>{&nearA, &far}));
}

TEST(wep_TargetFinder, PruneRules) {
    struct Case {
        const char* name;
        bool findInRange;
        void (*change)(eng::test::TestScene&, HealthController&);
        bool kept;
    };
    const Case cases[] = {
        {"alive, far, trigger-only list", false,
         [](eng::test::TestScene&, HealthController& e) {
             e.transform().setPosition({0, 0, 50});
         },
         true},
        {"far with the range switch on", true,
         [](eng::test::TestScene&, HealthController& e) {
             e.transform().setPosition({0, 0, 50});
         },
         false},
        {"health fraction at 0", false, [](eng::test::TestScene&, HealthController& e) { e.ChangeHP(-100); },
         false},
        {"hurt but alive", false, [](eng::test::TestScene&, HealthController& e) { e.ChangeHP(-99); }, true},
        {"destroyed", false,
         [](eng::test::TestScene& s, HealthController& e) { s.engine().Destroy(e.object()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::test::TestScene scene;
        auto& carrier = Carrier(scene);
        auto& other = Enemy(scene, {0, 0, 30});  // out of range: only the listed entries matter
        auto& target = Enemy(scene, {0, 0, 2});
        auto& f = Finder(scene, carrier);
        f.Range = 5;
        scene.Step();
        // Listed as if it came from the trigger, behind an entry that always stays.
        f.Targets = {&other, &target};
        if (c.findInRange) other.transform().setPosition({0, 0, 1});
        f.FindInRange = c.findInRange;
        c.change(scene, target);
        scene.Step(2);  // a destroyed object goes at the end of the frame; the next prune drops it
        const std::vector<HealthController*> expected =
            c.kept ? std::vector<HealthController*>{&other, &target} : std::vector<HealthController*>{&other};
        EXPECT_EQ(Listed(f), expected);
    }
}

TEST(wep_TargetFinder, TheTriggerListsHealthOnTheEntrantsOwnObjectButNeverTheOwner) {
    eng::test::TestScene scene;
    auto& carrier = Carrier(scene);
    auto& f = Finder(scene, carrier);
    f.FindInTrigger = true;
    f.object().AddComponent<eng::SphereCollider>(2.0f).setTrigger(true);
    // The owner's own body reaches into the trigger too.
    carrier.object().AddComponent<eng::SphereCollider>(0.5f);
    carrier.object().AddComponent<eng::RigidBody>().setKinematic(true);

    auto& enemy = Enemy(scene, {0, 0, 10}, 1, Body::Kinematic);
    // Health only on the parent of the collider's object: not listed.
    auto& holder = Enemy(scene, {0, 0, -10}, 1, Body::None, "Holder");
    auto& limb = scene.Create("Limb", &holder.object());
    limb.AddComponent<eng::SphereCollider>(0.3f);
    limb.AddComponent<eng::RigidBody>().setKinematic(true);

    scene.Step(3);
    EXPECT_TRUE(f.Targets.empty());

    enemy.transform().setPosition({0, 0, 1});
    holder.transform().setPosition({0, 0, -1});
    scene.Step(3);
    EXPECT_EQ(Listed(f), (std::vector<HealthController*>{&enemy}));

    enemy.transform().setPosition({0, 0, 10});
    scene.Step(3);
    EXPECT_TRUE(f.Targets.empty()) << "leaving the trigger removes the entry";
}

}  // namespace
