#include "game/player/PlayerController.h"

#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Engine.h"
#include "game/run/EventsManager.h"
#include "tests/game/player/PlayerScene.h"

namespace {

using player_test::Parts;
using player_test::PlayerScene;

class Counter : public eng::Component {
public:
    int hits = 0;
    void Hit() { ++hits; }
};

using PlayerControllerTest = PlayerScene;

TEST_F(PlayerControllerTest, WalkingSlidesAlongAWallOnlyWithinTheTwoUnitProbe) {
    // A wall turned 45 degrees across the path: its face toward the player has the normal
    // (-0.707, 0, -0.707). Within 2 units the step runs along forward + normal; farther, straight.
    for (const float ahead : {1.5f, 2.5f}) {
        auto& wall = scene.Create("Wall");
        wall.setLayer(player_test::kGroundLayer);
        wall.transform().setRotation(eng::Quat::Euler(0, 45, 0));
        wall.AddComponent<eng::BoxCollider>(eng::Vec3{4, 4, 0.2f});
        PlayerController& p = Build(Parts{.hud = false, .camera = false, .body = false});
        // Place the wall so that the ray along +z from the player meets its face `ahead` units away.
        const eng::Vec3 normal = eng::Quat::Euler(0, 45, 0) * eng::Vec3{0, 0, -1};
        wall.transform().setPosition(eng::Vec3{0, 1, ahead} - normal * 0.1f);
        eng::PhysicsWorld::Get().SyncTransforms();

        p.speedWalk = 2;
        const eng::Vec3 before = p.transform().position();
        p.MakeStep();
        const eng::Vec3 moved = p.transform().position() - before;
        const eng::Vec3 expected =
            (ahead < 2 ? (eng::Vec3::forward() + normal).normalized() : eng::Vec3::forward()) * 2 *
            eng::Time::deltaTime();
        EXPECT_NEAR(moved.x, expected.x, 1e-4f) << ahead;
        EXPECT_NEAR(moved.y, expected.y, 1e-4f) << ahead;
        EXPECT_NEAR(moved.z, expected.z, 1e-4f) << ahead;

        scene.engine().Destroy(p.object());
        scene.engine().Destroy(wall);
        scene.Step();
    }
}

TEST_F(PlayerControllerTest, WalkingPlaysTheWalkAndPhysicMovementPushesLevel) {
    PlayerController& p = Build(Parts{.hud = false, .camera = false});
    p.physicMovement = true;
    p.forceMovement = 50;
    p.transform().setRotation(eng::Quat::Euler(-30, 90, 0));  // facing +x, tilted up
    p.moveForward = true;
    scene.StepSeconds(0.5f);
    const eng::Vec3 v = p.rigidbody->velocity();
    EXPECT_GT(v.x, 0.1f);
    EXPECT_NEAR(v.y, 0, 1e-4f);  // the push has no height part
    EXPECT_NEAR(v.z, 0, 1e-4f);
}

TEST_F(PlayerControllerTest, MeleeStrikesEnemiesInsideTheStrictSquareAndCone) {
    PlayerController& p = Build(Parts{.hud = false, .camera = false, .body = false});
    p.transform().setPosition({0, 0, 0});  // facing +z
    p.radiusSearchArea = 1;
    p.damage = 10;
    struct Case {
        eng::Vec3 at;
        float angleDamage;
        bool struck;
    };
    const Case cases[] = {
        {{0, 0, 0.5f}, 10, true},       // straight ahead
        {{0, 0, 1}, 10, false},         // on the square's edge z = r
        {{0, 0, 0.999f}, 10, true},     // just inside it
        {{0.5f, 0, 0}, 180, false},     // exactly at the half angle (90): outside
        {{0.5f, 0, 0.01f}, 180, true},  // just inside the cone
        {{0.3f, 0, 0.5f}, 10, false},   // in the square, outside the 5-degree half cone
        {{0, 0, 0}, 10, true},          // on the player's position: inside when the half angle is above 0
        {{0, 0, 0.5f}, 0, false},       // a closed cone strikes nothing
    };
    for (const Case& c : cases) {
        EnemyController& e = Enemy(c.at);
        p.angleDamage = c.angleDamage;
        p.SearchTarget_Forward();
        EXPECT_EQ(e.healthController->currentHP < e.healthController->MaxHP, c.struck)
            << c.at.x << "," << c.at.z << " angle " << c.angleDamage;
        scene.engine().Destroy(e.object());
        scene.Step();
    }
    EXPECT_TRUE(PlayerController::CheckObjectInAngle({0, 0}, {0, 1}, 0.1f, {0, 0}));
    EXPECT_FALSE(PlayerController::CheckObjectInAngle({0, 0}, {0, 1}, 0, {0, 0}));
}

TEST_F(PlayerControllerTest, EveryAttemptedHitIsAnnouncedEvenWhenImmunityRefusesIt) {
    auto& hub = scene.Spawn<EventsManager>("Events");
    auto& counter = scene.Spawn<Counter>("Shield");
    hub.Add_SLOT(EventSignal::PlayerGetHit, {&counter, &Counter::Hit});
    PlayerController& p = Build();
    HealthController& h = *p.healthController;
    h.setImmunity(true);
    h.ChangeHP(-10);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_FLOAT_EQ(h.currentHP, 100);
    h.ChangeHP(+5);  // healing is not a hit
    h.setImmunity(false);
    h.ChangeHP(-30);
    EXPECT_EQ(counter.hits, 2);
    EXPECT_FLOAT_EQ(healthBar->destoValue, 0.7f);  // landed damage moves the HUD's bar
}

TEST_F(PlayerControllerTest, ContactDamageLandsOncePerContactStart) {
    PlayerController& p = Build(Parts{.hud = false, .camera = false});
    EnemyController& enemy = Enemy({0, 1, 3}, 5);
    enemy.object().AddComponent<eng::BoxCollider>(eng::Vec3{0.8f, 1.8f, 0.8f});
    auto& body = enemy.object().AddComponent<eng::RigidBody>();
    body.setUseGravity(false);
    body.setConstraints(eng::kFreezeRotation);
    auto approach = [&](float speed) {
        // Press into the player for a while: the touch lasts many steps.
        for (int i = 0; i < 60; ++i) {
            body.setVelocity({0, 0, -speed});
            scene.Step();
        }
    };
    approach(4);
    EXPECT_FLOAT_EQ(p.healthController->currentHP, 95);
    // Pull apart, then touch again.
    enemy.transform().setPosition({0, 1, 4});
    body.setVelocity({});
    p.rigidbody->setVelocity({});
    p.transform().setPosition({0, 1, 0});
    scene.Step(3);
    approach(4);
    EXPECT_FLOAT_EQ(p.healthController->currentHP, 90);
}

TEST_F(PlayerControllerTest, DeathHandsTheRunOverOnScaledTime) {
    PlayerController& p = Build();
    const eng::Handle<eng::SceneObject> obj(&p.object());
    p.moveForward = true;
    p.healthController->ChangeHP(-200);
    EXPECT_TRUE(p.rigidbody->isKinematic());
    EXPECT_FALSE(camera->enabled());
    // The bar is empty at once, not gliding down, and never below empty.
    EXPECT_FLOAT_EQ(healthBar->destoValue, 0);
    EXPECT_FLOAT_EQ(healthBar->currentValue, 0);

    // Walking and turning stop at death.
    const eng::Vec3 at = p.transform().position();
    const eng::Quat facing = p.transform().rotation();
    p.targetForward = {1, 0, 0};
    p.Movement();
    scene.Step(5);
    EXPECT_EQ(p.transform().position(), at);
    EXPECT_EQ(p.transform().rotation(), facing);

    scene.StepSeconds(1.5f);
    eng::Time::setTimeScale(0);  // a paused run holds both waits
    scene.StepSeconds(3);
    eng::Time::setTimeScale(1);
    EXPECT_TRUE(hud->isPlayerAlive);
    scene.StepSeconds(0.6f);
    EXPECT_FALSE(hud->isPlayerAlive);  // 2 s of scaled time after death
    scene.StepSeconds(4.7f);
    EXPECT_TRUE(obj);
    scene.StepSeconds(0.4f);
    EXPECT_FALSE(obj);  // 7 s after death
    EXPECT_FALSE(run->player);
}

TEST_F(PlayerControllerTest, DeathWithoutCameraOrHealthBarStillEndsTheRun) {
    PlayerController& p = Build(Parts{.healthBar = false, .camera = false});
    const eng::Handle<eng::SceneObject> obj(&p.object());
    p.healthController->ChangeHP(-200);
    scene.StepSeconds(2.1f);
    EXPECT_FALSE(hud->isPlayerAlive);
    scene.StepSeconds(5.1f);
    EXPECT_FALSE(obj);
}

TEST_F(PlayerControllerTest, TheAttackCycleStrikesEveryTwoAndAHalfSecondsAndLocksHurtAnimations) {
    PlayerController& p = Build(Parts{.hud = false, .camera = false, .body = false});
    p.transform().setPosition({0, 0, 0});
    p.damage = 10;
    EnemyController& e = Enemy({0, 0, 0.5f});
    p.StartAttackCycle();
    scene.StepSeconds(2.4f);
    EXPECT_FLOAT_EQ(e.healthController->currentHP, 100);
    scene.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(e.healthController->currentHP, 90);
    EXPECT_TRUE(p.lockDamageAnimations);
    scene.StepSeconds(1.6f);
    EXPECT_FALSE(p.lockDamageAnimations);
    scene.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(e.healthController->currentHP, 80);
    p.healthController->ChangeHP(-1000);
    scene.StepSeconds(3);
    EXPECT_FLOAT_EQ(e.healthController->currentHP, 80);  // the dead do not strike
}

}  // namespace
