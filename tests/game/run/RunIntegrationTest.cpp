// A small run end to end through the engine: enemy bodies pushed toward the player collide with it,
// each contact hurts it through its health controller, and the death lands once; a pickup trigger on
// the ground sees the player walk in without pushing it.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "tests/support/TestScene.h"

namespace {

using namespace eng;

class Hero : public PlayerController {
public:
    int hits = 0;
    int deaths = 0;
    void OnDamage() override { ++hits; }
    void Death() override { ++deaths; }

protected:
    void OnCollisionEnter(const Collision& c) override {
        if (c.object == nullptr || c.object->tag() != "Enemy") return;
        if (auto* enemy = c.object->GetComponent<Character_Base>())
            object().GetComponent<HealthController>()->ChangeHP(-enemy->Damage());
    }
};

class Chaser : public Character_Base {
public:
    Handle<Transform> target;

protected:
    void OnPhysicsStep() override {
        if (!target) return;
        Vec3 to = target->position() - transform().position();
        to.y = 0;
        GetComponent<RigidBody>()->AddForce(to.normalized() * 40.0f, ForceMode::Force);
    }
};

class Pickup : public Component {
public:
    int entered = 0;

protected:
    void OnTriggerEnter(Collider& other) override {
        if (other.object().tag() == "Player") ++entered;
    }
};

TEST(RunIntegration, ChasersHurtThePlayerByContactUntilItDiesOnce) {
    test::TestScene scene;
    auto& ground = scene.Create("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vec3{100, 1, 100});

    auto& player = scene.Create("Player");
    player.setTag("Player");
    player.transform().setPosition({0, 1, 0});
    player.AddComponent<CapsuleCollider>(0.5f, 2.0f);
    auto& body = player.AddComponent<RigidBody>();
    body.setConstraints(kFreezeRotation);
    body.setMass(50);
    auto& hero = player.AddComponent<Hero>();
    auto& health = player.AddComponent<HealthController>();
    health.MaxHP = 3;
    health.currentHP = 3;  // creation already filled it from the default
    scene.Step();
    ASSERT_FLOAT_EQ(health.currentHP, 3);

    auto& pickupObj = scene.Create("Gem");
    pickupObj.transform().setPosition({0, 0.5f, 0});
    pickupObj.AddComponent<SphereCollider>(1.0f).setTrigger(true);
    auto& pickup = pickupObj.AddComponent<Pickup>();

    for (int i = 0; i < 4; ++i) {
        auto& e = scene.Create("Enemy");
        e.setTag("Enemy");
        const float a = static_cast<float>(i) * 1.5708f;
        e.transform().setPosition({std::cos(a) * 6, 1, std::sin(a) * 6});
        e.AddComponent<CapsuleCollider>(0.5f, 2.0f);
        e.AddComponent<RigidBody>().setConstraints(kFreezeRotation);
        auto& chaser = e.AddComponent<Chaser>();
        chaser.target = &player.transform();
    }
    ASSERT_TRUE(scene.StepUntil([&] { return !health.IsLIfe(); }, 600)) << "hits " << hero.hits;
    EXPECT_EQ(hero.deaths, 1);
    EXPECT_EQ(hero.hits, 2);  // the first two contacts hurt, the third kills
    scene.StepSeconds(1.0f);
    EXPECT_EQ(hero.deaths, 1);
    EXPECT_EQ(pickup.entered, 1);  // the player stands in the gem's trigger from the start
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.1f);  // the trigger held nothing up
}

}  // namespace
