#include <gtest/gtest.h>

#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace eng {
namespace {

using test::EventLog;

// A ball dropped onto the ground, bounced up once with an impulse.
struct DropScene {
    test::TestScene scene;
    SceneObject& ground = test::Ground(scene);
    RigidBody& ball = test::Ball(scene, {0, 1.0f, 0});
    EventLog& log = ball.object().AddComponent<EventLog>();
    EventLog& groundLog = ground.AddComponent<EventLog>();

    bool Touching() { return log.enters > log.exits; }
};

TEST(ContactEvents, EnterOncePerTouchStayEveryStepExitOnSeparation) {
    DropScene d;
    ASSERT_TRUE(d.scene.StepUntil([&] { return d.log.enters > 0; }, 100));
    EXPECT_EQ(d.log.calls, "Enter:Ground ");
    EXPECT_EQ(d.groundLog.calls, "Enter:Ball ");
    // The ball's side: the other collider, its object, no body, and a contact normal pointing up.
    EXPECT_EQ(d.log.last.rigidBody, nullptr);
    ASSERT_GE(d.log.last.contactCount, 1);
    EXPECT_NEAR(d.log.last.contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(d.log.last.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_GT(d.log.last.relativeVelocity.y, 0.5f);  // the ground approached at the ball's falling speed
    // The ground's side sees the ball and its body, normal pointing down.
    EXPECT_EQ(d.groundLog.last.rigidBody, &d.ball);
    EXPECT_NEAR(d.groundLog.last.contacts[0].normal.y, -1.0f, 1e-3f);

    d.scene.Step(10);
    EXPECT_EQ(d.log.enters, 1);
    EXPECT_GE(d.log.stays, 9);

    d.ball.AddForce({0, 8, 0}, ForceMode::VelocityChange);
    ASSERT_TRUE(d.scene.StepUntil([&] { return d.log.exits > 0; }, 20));
    EXPECT_EQ(d.log.calls, "Enter:Ground Exit:Ground ");
    EXPECT_EQ(d.groundLog.calls, "Enter:Ball Exit:Ball ");
    ASSERT_TRUE(d.scene.StepUntil([&] { return d.log.enters == 2; }, 200));
}

TEST(ContactEvents, DisablingOrDestroyingATouchingColliderGivesNoExit) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        DropScene d;
        ASSERT_TRUE(d.scene.StepUntil([&] { return d.log.enters > 0; }, 100));
        if (mode == 0) d.ground.GetComponent<Collider>()->setEnabled(false);
        if (mode == 1) d.ball.object().GetComponent<Collider>()->setEnabled(false);
        if (mode == 2) Destroy(d.ground.GetComponent<Collider>());
        d.scene.Step(5);
        EXPECT_EQ(d.log.exits, 0);
        EXPECT_EQ(d.groundLog.exits, 0);
        EXPECT_EQ(d.log.calls, "Enter:Ground ");
    }
    // Re-enabling starts a new touch with a new enter.
    DropScene d;
    ASSERT_TRUE(d.scene.StepUntil([&] { return d.log.enters > 0; }, 100));
    Collider* c = d.ground.GetComponent<Collider>();
    c->setEnabled(false);
    d.ball.transform().setPosition({0, 0.5f, 0});
    c->setEnabled(true);
    d.scene.Step(2);
    EXPECT_EQ(d.log.calls, "Enter:Ground Enter:Ground ");
}

TEST(ContactEvents, ChildCollidersBelongToTheBodyAndReportToBothObjects) {
    test::TestScene scene;
    test::Ground(scene);
    SceneObject& root = scene.Create("Body");
    root.transform().setPosition({0, 2, 0});
    auto& body = root.AddComponent<RigidBody>();
    auto& rootLog = root.AddComponent<EventLog>();
    SceneObject& foot = scene.Create("Foot", &root);
    foot.transform().setLocalPosition({0.5f, -0.5f, 0});
    auto& footCollider = foot.AddComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f});
    auto& footLog = foot.AddComponent<EventLog>();
    scene.engine().Frame(0.0f);
    EXPECT_EQ(footCollider.attachedRigidBody(), &body);
    EXPECT_EQ(PhysicsWorld::Get().bodyCount(), 1);
    ASSERT_TRUE(scene.StepUntil([&] { return footLog.enters > 0; }, 200));
    EXPECT_EQ(rootLog.calls, "Enter:Ground ");
    EXPECT_EQ(footLog.calls, "Enter:Ground ");
}

TEST(Triggers, ReportBothSidesWithoutPushingAndNoExitWhenDestroyed) {
    test::TestScene scene;
    SceneObject& zone = scene.Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>(Vec3{2, 2, 2});
    box.setTrigger(true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    RigidBody& ball = test::Ball(scene, {0, 3, 0});
    auto& ballLog = ball.object().AddComponent<EventLog>();
    ball.setUseGravity(false);
    ball.setVelocity({0, -2, 0});

    ASSERT_TRUE(scene.StepUntil([&] { return !zoneLog.calls.empty(); }, 100));
    EXPECT_EQ(zoneLog.calls, "TEnter:Ball ");
    EXPECT_EQ(ballLog.calls, "TEnter:Zone ");
    EXPECT_FLOAT_EQ(ball.velocity().y, -2.0f);  // not pushed
    ASSERT_TRUE(scene.StepUntil([&] { return zoneLog.calls.find("TExit") != std::string::npos; }, 200));
    EXPECT_EQ(zoneLog.calls, "TEnter:Ball TExit:Ball ");
    EXPECT_FLOAT_EQ(ball.velocity().y, -2.0f);
    EXPECT_LT(ball.transform().position().y, -1.4f);

    // Back in, then the ball's object is destroyed: no exit for the zone.
    ball.setVelocity({});
    ball.transform().setPosition({0, 0, 0});
    scene.Step(2);
    EXPECT_EQ(zoneLog.calls, "TEnter:Ball TExit:Ball TEnter:Ball ");
    Destroy(ball.object());
    scene.Step(3);
    EXPECT_EQ(zoneLog.calls, "TEnter:Ball TExit:Ball TEnter:Ball ");
}

TEST(Triggers, AKinematicBodyEntersAStaticTriggerAndTriggersComeBeforeCollisions) {
    test::TestScene scene;
    SceneObject& zone = scene.Create("Zone");
    zone.AddComponent<BoxCollider>(Vec3{4, 4, 4}).setTrigger(true);
    test::Ground(scene);
    SceneObject& mover = scene.Create("Mover");
    mover.transform().setPosition({10, 0.5f, 0});
    mover.AddComponent<SphereCollider>(0.5f);
    auto& k = mover.AddComponent<RigidBody>();
    k.setKinematic(true);
    auto& log = mover.AddComponent<EventLog>();
    scene.Step(2);
    EXPECT_EQ(log.calls, "");  // kinematic against static ground: no collision events
    mover.transform().setPosition({0, 0.5f, 0});
    scene.Step(1);
    EXPECT_EQ(log.calls, "TEnter:Zone ");

    // A dynamic ball landing inside the trigger: the trigger enter reaches it before the contact.
    RigidBody& ball = test::Ball(scene, {1.2f, 0.49f, 0});
    auto& ballLog = ball.object().AddComponent<EventLog>();
    scene.Step(1);
    EXPECT_EQ(ballLog.calls, "TEnter:Zone Enter:Ground ");
}

}  // namespace
}  // namespace eng

namespace eng::test {
namespace {

// Changing a collider's settings while it touches keeps the touch; a listener that disables its own
// collider hears nothing more of that step; a teleport is seen by queries after SyncTransforms; a
// joint made right after a teleport holds the body where it now is.
TEST(PhysicsWorldRules, RebuildsKeepTouchesAndTeleportsReachQueriesAndJoints) {
    TestScene scene;
    SceneObject& floor = Ground(scene, "Floor");
    (void)floor;
    auto& zone = scene.Create("Zone");
    auto& box = zone.AddComponent<BoxCollider>(Vec3{4, 4, 4});
    box.setTrigger(true);
    auto& zoneLog = zone.AddComponent<EventLog>();
    RigidBody& ball = Ball(scene, {0, 0.5f, 0});
    auto& ballLog = ball.object().AddComponent<EventLog>();
    scene.StepSeconds(0.5f);
    EXPECT_EQ(zoneLog.calls, "TEnter:Ball ");
    EXPECT_EQ(ballLog.calls, "TEnter:Zone Enter:Floor ");
    box.setSize({5, 5, 5});  // a rebuild, not a new touch
    ball.setKinematic(true);
    ball.setKinematic(false);
    scene.StepSeconds(0.3f);
    EXPECT_EQ(zoneLog.calls, "TEnter:Ball ");
    EXPECT_EQ(ballLog.calls, "TEnter:Zone Enter:Floor ");

    ball.transform().setPosition({30, 5, 0});
    PhysicsWorld::Get().SyncTransforms();
    std::vector<Collider*> found;
    EXPECT_EQ(PhysicsWorld::Get().OverlapSphere({30, 5, 0}, 0.1f, found), 1);
    EXPECT_TRUE(PhysicsWorld::Get().Raycast(Ray({30, 8, 0}, {0, -1, 0}), 3.0f));

    // Grab and weld in one frame: the weld holds the ball where it was just put.
    auto& anchor = scene.Create("Anchor");
    anchor.transform().setPosition({10, 5, 0});
    anchor.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    auto& anchorBody = anchor.AddComponent<RigidBody>();
    anchorBody.setKinematic(true);
    scene.Step();
    ball.transform().setPosition({11.2f, 5, 0});
    ball.object().AddComponent<FixedJoint>().setConnectedBody(&anchorBody);
    scene.StepSeconds(0.5f);
    EXPECT_NEAR(ball.transform().position().x, 11.2f, 0.05f);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 0.05f);

    // The anchor leaves the world for a moment (a pooled object): the weld comes back with it.
    anchor.SetActive(false);
    scene.Step();
    anchor.SetActive(true);
    ball.transform().setPosition({11.2f, 5, 0});
    ball.setVelocity({});
    scene.StepSeconds(1.0f);
    EXPECT_NEAR(ball.transform().position().y, 5.0f, 0.05f);
}

// Pickups (static triggers on the world's pickup layers, kept out of the broadphase) behave like any
// other trigger: a body walking through a row of them hears the same enters, stays and exits, in the
// same order, as with the setting off; bodies on layers that do not meet them hear nothing; switching
// one off and on ends and starts its touch; queries that count triggers still find them.
TEST(PhysicsPickups, BehaveLikeOrdinaryTriggersForEventsAndQueries) {
    constexpr int kPickup = 11, kWalker = 10, kOther = 12;
    struct Run {
        std::string walker, other, pickups;
        int stays = 0;
        bool ray = false, rayWithout = false, overlap = false, sweep = false;
    };
    auto play = [&](bool pickupLayers) {
        TestScene scene;
        PhysicsWorld& w = PhysicsWorld::Get();
        w.setGravity({0, 0, 0});
        for (int l = 0; l < 32; ++l)
            if (l != kWalker) w.SetLayerCollision(kPickup, l, false);
        w.SetLayerCollision(kWalker, kOther, false);
        if (pickupLayers) w.setPickupLayers(LayerMask::Of(kPickup));
        std::vector<SceneObject*> gems;
        EventLog* gemLog = nullptr;
        for (int i = 0; i < 3; ++i) {
            SceneObject& g = scene.Create("Gem" + std::to_string(i));
            g.setLayer(kPickup);
            g.transform().setPosition({0, 0, 2.0f + 2.0f * static_cast<float>(i)});
            g.AddComponent<SphereCollider>(0.4f).setTrigger(true);
            if (i == 1) gemLog = &g.AddComponent<EventLog>();
            gems.push_back(&g);
        }
        auto mover = [&](const char* name, int layer, float x) -> EventLog& {
            RigidBody& b = Ball(scene, {x, 0, 0}, 0.3f, name);
            b.object().setLayer(layer);
            b.setVelocity({0, 0, 4});
            return b.object().AddComponent<EventLog>();
        };
        EventLog& walker = mover("Walker", kWalker, 0);
        EventLog& other = mover("Other", kOther, 0.2f);
        scene.StepSeconds(1.45f);
        gems[2]->GetComponent<SphereCollider>()->setEnabled(false);  // the walker is inside it now
        scene.StepSeconds(0.1f);
        gems[2]->GetComponent<SphereCollider>()->setEnabled(true);
        scene.StepSeconds(1.0f);
        Run r;
        r.walker = walker.calls;
        r.other = other.calls;
        r.pickups = gemLog->calls;
        r.stays = walker.stays;
        auto hit = w.Raycast(Ray({0, 0, 0}, {0, 0, 1}), 10, LayerMask::Of(kPickup), TriggerOption::Collide);
        r.ray = hit && hit->object() == gems[0];
        r.rayWithout = w.Raycast(Ray({0, 0, 0}, {0, 0, 1}), 10, LayerMask::Of(kPickup), TriggerOption::Ignore)
                           .has_value();
        std::vector<Collider*> found;
        r.overlap = w.OverlapSphere({0, 0, 4}, 0.2f, found, LayerMask::All(), TriggerOption::Collide) == 1 &&
                    &found[0]->object() == gems[1];
        auto swept =
            w.SphereCast(Ray({0, 0, 0}, {0, 0, 1}), 0.1f, 10, LayerMask::Of(kPickup), TriggerOption::Collide);
        r.sweep = swept && swept->object() == gems[0];
        return r;
    };
    const Run plain = play(false);
    const Run pickups = play(true);
    // Switched off while touched, Gem2 leaves without an exit; switched on again, it is met anew.
    EXPECT_EQ(plain.walker,
              "TEnter:Gem0 TExit:Gem0 TEnter:Gem1 TExit:Gem1 TEnter:Gem2 TEnter:Gem2 TExit:Gem2 ");
    EXPECT_EQ(pickups.walker, plain.walker);
    EXPECT_EQ(pickups.stays, plain.stays);
    EXPECT_EQ(pickups.pickups, plain.pickups);
    EXPECT_EQ(pickups.pickups, "TEnter:Walker TExit:Walker ");
    EXPECT_EQ(pickups.other, "");
    EXPECT_TRUE(pickups.ray && plain.ray);
    EXPECT_FALSE(pickups.rayWithout || plain.rayWithout);
    EXPECT_TRUE(pickups.overlap && plain.overlap);
    EXPECT_TRUE(pickups.sweep && plain.sweep);
}

}  // namespace
}  // namespace eng::test
