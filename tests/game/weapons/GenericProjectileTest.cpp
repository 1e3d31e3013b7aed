#include "game/weapons/GenericProjectile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"
#include "tests/game/weapons/WeaponScene.h"

namespace {

using weapon_test::Body;
using weapon_test::Carrier;
using weapon_test::Enemy;

// Marks spawned effects.
class Fx : public eng::Component {
public:
    Fx() = default;
    Fx(const Fx&) = default;
};

struct ProjectileScene {
    eng::test::TestScene scene{0.25f};
    HealthController& owner = Carrier(scene, {0, 0, -5}, 0, "Owner");
    GenericProjectile& p = scene.Spawn<GenericProjectile>("Projectile");
    eng::Handle<eng::SceneObject> projectileObject = &p.object();
    std::string calls;  // "C:<name>@<hp> " for contact subscribers, "T:<name>@<hp> " for tick subscribers

    ProjectileScene() {
        p.Owner = &owner;
        p.team = 0;
        p.ContactsUntillDestroyed = -1;  // pierces unless a test says otherwise
        p.OnContactDamage.Add([this](HealthController& hc, float dmg) { Record("C", hc, dmg); });
        p.OnTickDamage.Add([this](HealthController& hc, float dmg) { Record("T", hc, dmg); });
    }
    void Record(const char* kind, HealthController& hc, float dmg) {
        calls += std::string(kind) + ":" + hc.object().name() + "@" + std::to_string(int(hc.currentHP)) +
                 "-" + std::to_string(int(dmg)) + " ";
    }
    static std::shared_ptr<eng::ObjectTemplate> Effect() {
        auto t = std::make_shared<eng::ObjectTemplate>("Fx");
        t->root().AddComponent<Fx>();
        t->root().transform().setLocalPosition({7, 7, 7});
        return t;
    }
};

TEST(GenericProjectile, AContactHurtsAnotherTeamOncePerEntryAndNeverItsOwnSide) {
    ProjectileScene s;
    s.p.ContactDamage = 10;
    s.p.EffectOnContact = ProjectileScene::Effect();
    s.scene.Step();
    auto& enemy = Enemy(s.scene, {3, 0, 0}, 1, Body::None, "Foe");
    auto& ally = Carrier(s.scene, {}, 0, "Ally");

    s.p.ControllerContacted(s.owner);
    s.p.ControllerContacted(ally);
    s.p.ControllerContacted(enemy);
    s.p.ControllerContacted(enemy);  // still inside: not again
    EXPECT_EQ(s.calls, "C:Foe@100-10 ") << "subscribers hear of a contact before the damage lands";
    EXPECT_FLOAT_EQ(enemy.currentHP, 90);
    EXPECT_FLOAT_EQ(ally.currentHP, 100);
    EXPECT_FLOAT_EQ(s.owner.currentHP, 100);
    EXPECT_EQ(s.p.Contacts, 1);
    ASSERT_EQ(s.p.InContact.size(), 1u);

    // The effect sits on the target, at its origin.
    auto* fx = enemy.object().GetComponentInChildren<Fx>();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().parent(), &enemy.transform());
    EXPECT_EQ(fx->transform().localPosition(), eng::Vec3::zero());

    // Leaving and entering again is a new contact.
    s.p.ControllerLeft(enemy);
    s.p.ControllerContacted(enemy);
    EXPECT_FLOAT_EQ(enemy.currentHP, 80);
    EXPECT_EQ(s.p.Contacts, 2);
}

TEST(GenericProjectile, ItExpiresAfterItsContactCount) {
    struct Case {
        int limit;
        float damage;
        int expiresAt;  // counted contact that expires it; 0: never (of 3)
    };
    for (const Case& c : {Case{0, 5, 1}, Case{1, 5, 1}, Case{2, 5, 2}, Case{-1, 5, 0}, Case{2, 0, 2}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + " damage " + std::to_string(c.damage));
        ProjectileScene s;
        s.p.ContactDamage = c.damage;
        s.p.ContactsUntillDestroyed = c.limit;
        s.scene.Step();
        std::vector<HealthController*> foes;
        for (int i = 0; i < 3; ++i) foes.push_back(&Enemy(s.scene, {float(i), 0, 0}, 1));
        for (HealthController* foe : foes) s.p.ControllerContacted(*foe);
        const int hit = c.expiresAt == 0 ? 3 : c.expiresAt;
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(foes[i]->currentHP, i < hit ? 100 - c.damage : 100) << "foe " << i;
        EXPECT_EQ(s.p.Contacts, hit);
        EXPECT_EQ(s.p.expired, c.expiresAt != 0);
        s.scene.Step();
        EXPECT_EQ(!s.projectileObject, c.expiresAt != 0) << "gone at the end of the frame it expired in";
    }
}

TEST(GenericProjectile, TicksComeOnTheFirstFrameThenAfterEachInterval) {
    ProjectileScene s;  // 0.25 s frames
    s.p.TickDamage = 1;
    s.p.TickInterval = 1;
    // Touching from the start: the enter comes in the first frame's physics step, after Init.
    s.p.object().AddComponent<eng::SphereCollider>(1.0f).setTrigger(true);
    auto& enemy = Enemy(s.scene, {}, 1, Body::Kinematic, "Foe");
    std::vector<int> tickFrames;
    for (int frame = 1; frame <= 12; ++frame) {
        const float before = enemy.currentHP;
        s.scene.Step();
        if (enemy.currentHP < before) tickFrames.push_back(frame);
    }
    EXPECT_EQ(s.p.Contacts, 1) << "counted with ContactDamage 0";
    // The reset drops the overshoot: one tick per interval plus a frame.
    EXPECT_EQ(tickFrames, (std::vector<int>{1, 6, 11}));
    EXPECT_EQ(s.calls.substr(0, 10), "T:Foe@99-1") << "tick subscribers hear after the damage landed";

    // Interval 0: a tick every frame. Tick damage 0: none, while the timer still cycles.
    s.p.TickInterval = 0;
    s.scene.Step(4);  // the running countdown (1 s from frame 11) ends first
    EXPECT_FLOAT_EQ(enemy.currentHP, 96);
    s.scene.Step(3);
    EXPECT_FLOAT_EQ(enemy.currentHP, 93);
    s.p.TickDamage = 0;
    s.p.TickInterval = 0.5f;
    s.scene.Step();
    EXPECT_FLOAT_EQ(s.p._tickTmr, 0.5f);
    EXPECT_FLOAT_EQ(enemy.currentHP, 93);
}

TEST(GenericProjectile, TicksSkipCorpsesAndDropDestroyedControllers) {
    ProjectileScene s;
    s.p.TickDamage = 30;
    s.p.EffectOnTick = ProjectileScene::Effect();
    s.scene.Step();
    auto& corpse = Enemy(s.scene, {}, 1, Body::Dynamic, "Corpse");
    auto& gone = Enemy(s.scene, {}, 1, Body::None, "Gone");
    auto& live = Enemy(s.scene, {}, 1, Body::None, "Live");
    for (HealthController* hc : {&corpse, &gone, &live}) s.p.ControllerContacted(*hc);
    corpse.currentHP = 20;
    s.scene.Step();  // the killing tick is a hit like any other
    EXPECT_EQ(s.calls, "T:Corpse@-10-30 T:Gone@70-30 T:Live@70-30 ");
    EXPECT_FALSE(corpse.IsLIfe());

    s.calls.clear();
    s.scene.engine().Destroy(gone.object());
    s.p.TickInterval = 0;
    s.scene.Step(2);  // the destroyed one still exists until the end of the first of these frames
    // The corpse lost its collider at death without leaving the trigger: it stays listed, unticked.
    EXPECT_EQ(s.calls, "T:Gone@40-30 T:Live@40-30 T:Live@10-30 ");
    EXPECT_EQ(s.p.InContact.size(), 2u);
    EXPECT_EQ(corpse.object().GetComponentsInChildren<Fx>().size(), 1u);
}

TEST(GenericProjectile, AContactPushesEnemiesBackAlongTheirOwnFacingOnly) {
    ProjectileScene s;
    s.p.ContactDamage = 1;
    s.p.ContactForce = 50;
    s.scene.Step();
    auto& enemy = Enemy(s.scene, {5, 0, 0}, 1, Body::Dynamic);
    enemy.transform().setRotation(eng::Quat::Euler(0, 90, 0));  // facing +x
    auto& player = Carrier(s.scene, {-5, 0, 0}, 1, "Player");
    player.object().AddComponent<eng::CapsuleCollider>(0.4f, 1.8f);
    auto& playerBody = player.object().AddComponent<eng::RigidBody>();
    playerBody.setUseGravity(false);
    s.p.ControllerContacted(enemy);
    s.p.ControllerContacted(player);
    s.scene.setFrameTime(0.02f);
    s.scene.Step();
    const eng::Vec3 v = enemy.object().GetComponent<eng::RigidBody>()->velocity();
    const eng::Vec3 back = -enemy.transform().forward();
    EXPECT_GT(eng::Vec3::Dot(v, back), 0.5f);
    EXPECT_NEAR(eng::Vec3::Dot(v, back), v.magnitude(), 1e-3f);
    EXPECT_EQ(playerBody.velocity(), eng::Vec3::zero());
}

}  // namespace
