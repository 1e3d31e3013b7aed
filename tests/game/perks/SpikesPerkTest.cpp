// The spikes cycle: a snapshot of the enemies on screen, one zone per picked enemy every
// CooldownGeneration seconds, the retract and the removal, and what happens when enemies or the perk
// go away in between.
#include "game/perks/SpikesPerk.h"

#include <algorithm>
#include <set>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "game/perks/SpikesZone.h"
#include "tests/game/perks/PerkRig.h"

namespace {

using perk_test::PerkRun;

// A scripted visual that counts the times it was told to stop.
class CountingEffect : public ScriptEffect {
public:
    static inline int stops = 0;
    CountingEffect() = default;
    CountingEffect(const CountingEffect&) = default;
    void Stop() override { ++stops; }
};

// A zone template: a trigger sphere of radius 1 on a kinematic body, with or without the zone.
eng::TemplateRef ZoneTemplate(bool withZone = true) {
    auto t = std::make_shared<eng::ObjectTemplate>("Zone");
    auto& root = t->root();
    root.AddComponent<eng::SphereCollider>(1.0f).setTrigger(true);
    root.AddComponent<eng::RigidBody>().setKinematic(true);
    if (withZone) root.AddComponent<SpikesZone>().scriptEffect = &root.AddComponent<CountingEffect>();
    return t;
}

struct Spikes : PerkRun {
    void SetUp() override {
        PerkRun::SetUp();
        CountingEffect::stops = 0;
    }
    // The perk on an object of its own; its cycle starts as the object becomes active.
    SpikesPerk& Make(int zones, eng::TemplateRef zone = ZoneTemplate()) {
        auto& o = scene.Create("Spikes");
        o.SetActive(false);
        auto& perk = o.AddComponent<SpikesPerk>();
        perk.NumberOfZones = zones;
        perk.FirstDamage = 7;
        perk.MainDamage = 2;
        perk.LifeTime = 3;
        perk.Cooldown = 2;
        perk.CooldownGeneration = 1;
        perk.SpikesZonePrefab = std::move(zone);
        o.SetActive(true);
        return perk;
    }
    std::vector<SpikesZone*> Zones() { return scene.engine().FindAll<SpikesZone>(); }
    static int Hurt(const std::vector<HealthController*>& enemies) {
        return static_cast<int>(std::count_if(enemies.begin(), enemies.end(),
                                              [](HealthController* h) { return h->currentHP < h->MaxHP; }));
    }
};

TEST_F(Spikes, ThreeZonesGoUnderThreeDifferentEnemiesOfFiveAndGoAfterTheRetract) {
    std::vector<HealthController*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(&Enemy({static_cast<float>(i * 2 - 4), 0.5f, 3}));
    Enemy({30, 0, 0});  // off screen: never picked
    SpikesPerk& perk = Make(3);

    EXPECT_EQ(Zones().size(), 1u);  // the first at once
    scene.StepSeconds(0.9f);
    EXPECT_EQ(Zones().size(), 1u);
    scene.StepSeconds(0.2f);
    EXPECT_EQ(Zones().size(), 2u);
    scene.StepSeconds(1.0f);
    ASSERT_EQ(Zones().size(), 3u);

    std::set<std::pair<float, float>> spots;
    for (const SpikesZone* z : Zones()) {
        const eng::Vec3 at = z->transform().position();
        EXPECT_EQ(at.y, 0);  // the player's height, not the enemy's
        EXPECT_EQ(at.z, 3);
        spots.insert({at.x, at.z});
        EXPECT_EQ(z->spikesPerk.get(), &perk);
        EXPECT_EQ(z->MainDamage, 2);
    }
    EXPECT_EQ(spots.size(), 3u);
    EXPECT_EQ(Hurt(enemies), 3);
    for (const HealthController* h : enemies) EXPECT_TRUE(h->currentHP == 100 || h->currentHP == 93);

    // LifeTime 3 is below the 3.5 s retract: told to stop a frame after the last wait (t = 3),
    // removed 3.5 s after that, the next cycle 2 s later.
    scene.StepSeconds(0.84f);  // t = 2.94
    EXPECT_EQ(CountingEffect::stops, 0);
    scene.StepSeconds(0.1f);
    EXPECT_EQ(CountingEffect::stops, 3);
    EXPECT_EQ(Zones().size(), 3u);
    scene.StepSeconds(3.4f);  // t = 6.44
    EXPECT_EQ(Zones().size(), 3u);
    scene.StepSeconds(0.12f);
    EXPECT_TRUE(Zones().empty());
    EXPECT_TRUE(perk.cycleZones().empty());
    scene.StepSeconds(1.9f);
    EXPECT_TRUE(Zones().empty());
    scene.StepSeconds(0.12f);
    EXPECT_EQ(Zones().size(), 1u);
}

TEST_F(Spikes, PollsUntilAnEnemyIsOnScreen) {
    SpikesPerk& perk = Make(2);
    scene.StepSeconds(1.1f);
    EXPECT_TRUE(Zones().empty());
    HealthController& enemy = Enemy({1, 0, 1});
    scene.StepSeconds(0.5f);
    ASSERT_EQ(Zones().size(), 1u);
    EXPECT_EQ(enemy.currentHP, 93);
    // The snapshot held one enemy: a newcomer waits for the next cycle.
    Enemy({-1, 0, 1});
    scene.StepSeconds(1.5f);
    EXPECT_EQ(perk.cycleZones().size(), 1u);
}

// A snapshot enemy removed from the scene before its turn is skipped; with none left, placement ends
// for this cycle and the zone copy made for that pick is destroyed.
TEST_F(Spikes, EnemiesRemovedSinceTheSnapshotAreSkipped) {
    std::vector<HealthController*> enemies{&Enemy({-2, 0, 2}), &Enemy({0, 0, 2}), &Enemy({2, 0, 2})};
    SpikesPerk& perk = Make(3);
    ASSERT_EQ(Hurt(enemies), 1);
    std::vector<HealthController*> others;
    for (HealthController* h : enemies)
        if (h->currentHP == h->MaxHP) others.push_back(h);
    eng::Destroy(&others[0]->object());
    scene.StepSeconds(1.1f);
    EXPECT_EQ(others[1]->currentHP, 93);
    EXPECT_EQ(perk.cycleZones().size(), 2u);

    // The next cycle's snapshot holds the two left; once its first zone is out, the other one goes
    // before its turn: the copy made for that pick is destroyed and placement ends.
    scene.StepSeconds(6.5f);  // the first cycle's zones went at 5.52, the next cycle began at 7.52
    ASSERT_EQ(perk.cycleZones().size(), 1u);
    const float pickedX = perk.cycleZones()[0]->transform().position().x;
    for (HealthController* h : enemies)
        if (h != others[0] && h->transform().position().x != pickedX) eng::Destroy(&h->object());
    scene.StepSeconds(1.1f);
    EXPECT_EQ(perk.cycleZones().size(), 1u);
    EXPECT_EQ(Zones().size(), 1u);
    EXPECT_TRUE(scene.log().lines().empty());
}

// A zone hurts each enemy that walks in, once per entry, with its own copy of the damage: a level
// change that removes the perk leaves its zones working until they go 3.5 s later.
TEST_F(Spikes, ZonesOutliveTheirPerkByTheRetractTimeAndKeepHurting) {
    HealthController& picked = Enemy({0, 0, 5});
    SpikesPerk& perk = Make(1);
    ASSERT_EQ(Zones().size(), 1u);
    EXPECT_EQ(picked.currentHP, 93);
    eng::Destroy(&perk.object());
    scene.Step();

    HealthController& walker = Enemy({0, 0, -5}, weapon_test::Body::Dynamic);
    scene.StepSeconds(0.1f);
    walker.transform().setPosition({0, 0, 5});
    scene.StepSeconds(0.1f);
    EXPECT_EQ(walker.currentHP, 98);
    scene.StepSeconds(0.1f);
    EXPECT_EQ(walker.currentHP, 98);  // staying inside does not hurt again
    walker.transform().setPosition({0, 0, -5});
    scene.StepSeconds(0.1f);
    walker.transform().setPosition({0, 0, 5});
    scene.StepSeconds(0.1f);
    EXPECT_EQ(walker.currentHP, 96);

    scene.StepSeconds(2.9f);
    EXPECT_EQ(Zones().size(), 1u);
    scene.StepSeconds(0.2f);
    EXPECT_TRUE(Zones().empty());
}

TEST_F(Spikes, AZoneTemplateWithoutItsZoneEndsTheCyclingForGood) {
    Enemy({0, 0, 1});
    Make(2, ZoneTemplate(false));
    scene.Step();
    EXPECT_TRUE(scene.engine().FindAll<eng::SphereCollider>().empty());  // the copy was destroyed
    ASSERT_EQ(scene.log().lines().size(), 1u);
    EXPECT_EQ(scene.log().lines()[0],
              "SpikesPerk on 'Spikes': the zone template carries no SpikesZone on its root; it places no "
              "more zones");
    scene.StepSeconds(12);
    EXPECT_TRUE(scene.engine().FindAll<eng::SphereCollider>().empty());
    EXPECT_EQ(scene.log().lines().size(), 1u);
}

}  // namespace
