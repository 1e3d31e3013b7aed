#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/ContentWriter.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace eng {
namespace {

TEST(RigidBody, ForceModesChangeVelocityAsDocumentedAfterOneStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity change along x for F = 10, mass 2, step 0.02
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        test::TestScene scene;
        RigidBody& b = test::Ball(scene, {0, 5, 0});
        b.setMass(2.0f);
        b.setUseGravity(false);
        b.AddForce({10, 0, 0}, c.mode);
        scene.Step(1);
        EXPECT_NEAR(b.velocity().x, c.expected, 1e-4f);
        scene.Step(1);  // forces do not carry over to the next step
        EXPECT_NEAR(b.velocity().x, c.expected, 1e-4f);
    }
    // Torque in velocity-change mode ignores mass; a frozen axis takes no part.
    test::TestScene scene;
    RigidBody& b = test::Ball(scene, {0, 5, 0});
    b.setMass(7.0f);
    b.setAngularDrag(0.0f);
    b.setUseGravity(false);
    b.setConstraints(kFreezeRotationZ | kFreezePositionY);
    b.AddRelativeTorque({0, 0, 3}, ForceMode::VelocityChange);
    b.AddTorque({0, 2, 0}, ForceMode::VelocityChange);
    b.AddForce({0, 100, 0}, ForceMode::Impulse);
    scene.Step(1);
    EXPECT_NEAR(b.angularVelocity().y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.angularVelocity().z, 0.0f, 1e-6f);
    EXPECT_NEAR(b.velocity().y, 0.0f, 1e-6f);
}

TEST(RigidBody, KinematicBodiesAreNotPushedButPushOthers) {
    test::TestScene scene;
    SceneObject& wall = scene.Create("Wall");
    wall.AddComponent<BoxCollider>(Vec3{1, 4, 4});
    auto& k = wall.AddComponent<RigidBody>();
    k.setKinematic(true);
    RigidBody& ball = test::Ball(scene, {-3, 0, 0});
    ball.setUseGravity(false);
    ball.setVelocity({10, 0, 0});
    scene.Step(30);
    EXPECT_EQ(wall.transform().position(), Vec3{});
    EXPECT_LT(ball.velocity().x, 0.1f);
    EXPECT_LT(ball.transform().position().x, -0.9f);

    // Swept by MovePosition, the kinematic wall pushes the ball ahead of it.
    ball.setVelocity({});
    ball.transform().setPosition({1.2f, 0, 0});
    for (int i = 0; i < 20; ++i) {
        k.MovePosition(k.position() + Vec3{0.1f, 0, 0});
        scene.Step(1);
    }
    EXPECT_NEAR(wall.transform().position().x, 2.0f, 1e-4f);
    EXPECT_GT(ball.transform().position().x, 2.4f);
}

TEST(RigidBody, TransformWritesTeleportAndSimulatedPosesComeBack) {
    test::TestScene scene;
    RigidBody& b = test::Ball(scene, {0, 10, 0});
    scene.Step(10);
    EXPECT_LT(b.transform().position().y, 9.9f);
    b.transform().setPosition({5, 20, 0});
    scene.Step(1);
    EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-5f);
    EXPECT_GT(b.transform().position().y, 19.5f);
    // Determinism: the same scene gives the same pose.
    test::TestScene again;
    RigidBody& c = test::Ball(again, {0, 10, 0});
    again.Step(10);
    c.transform().setPosition({5, 20, 0});
    again.Step(1);
    EXPECT_EQ(c.transform().position(), b.transform().position());
}

TEST(PhysicsWorld, AutoSteppingOffMovesOnlyOnManualSimulateWhichStillRaisesEvents) {
    test::TestScene scene;
    test::Ground(scene);
    RigidBody& b = test::Ball(scene, {0, 0.6f, 0});
    auto& log = b.object().AddComponent<test::EventLog>();
    PhysicsWorld& world = PhysicsWorld::Get();
    world.setAutoSimulation(false);
    scene.Step(10);
    EXPECT_EQ(b.transform().position().y, 0.6f);
    EXPECT_EQ(world.stepCount(), 0u);
    for (int i = 0; i < 10; ++i) world.Simulate(0.02f);
    EXPECT_LT(b.transform().position().y, 0.6f);
    EXPECT_EQ(log.enters, 1);
    world.setAutoSimulation(true);
    scene.Step(1);
    EXPECT_EQ(world.stepCount(), 11u);
}

TEST(PhysicsWorld, RaycastHonoursLayerMaskDistanceAndTriggerOption) {
    test::TestScene scene;
    auto box = [&](const char* name, float z, int layer, bool trigger) -> Collider& {
        SceneObject& o = scene.Create(name);
        o.transform().setPosition({0, 0, z});
        o.setLayer(layer);
        auto& c = o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        c.setTrigger(trigger);
        return c;
    };
    box("Near", 5, 3, false);
    box("Volume", 3, 0, true);
    Collider& far = box("Far", 10, 0, false);
    box("Hidden", 2, PhysicsWorld::kIgnoreRaycastLayer, false);
    PhysicsWorld& w = PhysicsWorld::Get();
    Ray ray({0, 0, 0}, {0, 0, 1});

    auto hit = w.Raycast(ray, 100, LayerMask::Of(0), TriggerOption::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &far);
    EXPECT_EQ(hit->object()->name(), "Far");
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-4f);
    EXPECT_FALSE(w.Raycast(ray, 9.4f, LayerMask::Of(0), TriggerOption::Ignore));
    // Triggers are hit by default; the default mask skips the ignore-ray-cast layer.
    EXPECT_EQ(w.Raycast(ray)->object()->name(), "Volume");
    EXPECT_EQ(w.Raycast(ray, 100, LayerMask::All())->object()->name(), "Hidden");
    EXPECT_EQ(w.Raycast(ray, 100, LayerMask::Of(3))->object()->name(), "Near");
    std::vector<RaycastHit> all;
    EXPECT_EQ(w.RaycastAll(ray, all, 100, PhysicsWorld::kDefaultRaycastLayers, TriggerOption::Ignore), 2);
    // A disabled collider is gone from queries at once.
    far.setEnabled(false);
    EXPECT_FALSE(w.Raycast(ray, 100, LayerMask::Of(0), TriggerOption::Ignore));

    auto sphere = w.SphereCast(Ray({0, 0.8f, 0}, {0, 0, 1}), 0.5f, 100, LayerMask::Of(3));
    ASSERT_TRUE(sphere);
    EXPECT_EQ(sphere->object()->name(), "Near");
    std::vector<Collider*> found;
    EXPECT_EQ(w.OverlapSphere({0, 0, 4.7f}, 1.0f, found), 1);
    EXPECT_EQ(found[0]->object().name(), "Near");
    EXPECT_TRUE(w.CheckSphere({0, 0, 3}, 0.1f));
    EXPECT_FALSE(w.CheckSphere({0, 0, 3}, 0.1f, PhysicsWorld::kDefaultRaycastLayers, TriggerOption::Ignore));
}

// Queries skip single-collider objects off the mask before any narrow test, but a compound body is
// still hit through whichever of its colliders is on the mask.
TEST(PhysicsWorld, QueriesFindTheMaskedColliderOfACompoundBody) {
    test::TestScene scene;
    SceneObject& body = scene.Create("Body");
    body.transform().setPosition({0, 0, 5});
    body.AddComponent<RigidBody>().setUseGravity(false);
    SceneObject& front = scene.Create("Front", &body);
    front.transform().setLocalPosition({0, 0, -1});
    front.setLayer(4);
    front.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    SceneObject& back = scene.Create("Back", &body);
    back.transform().setLocalPosition({0, 0, 1});
    back.setLayer(5);
    back.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    SceneObject& single = scene.Create("Single");
    single.transform().setPosition({0, 0, 2});
    single.setLayer(6);
    single.AddComponent<BoxCollider>(Vec3{1, 1, 1});
    PhysicsWorld& w = PhysicsWorld::Get();
    Ray ray({0, 0, 0}, {0, 0, 1});

    EXPECT_EQ(w.Raycast(ray, 100, LayerMask::Of(5))->object()->name(), "Back");
    EXPECT_EQ(w.Raycast(ray, 100, LayerMask::Of(4))->object()->name(), "Front");
    EXPECT_EQ(w.Raycast(ray, 100, LayerMask::Of(6))->object()->name(), "Single");
    EXPECT_FALSE(w.Raycast(ray, 100, LayerMask::Of(7)));
    std::vector<Collider*> found;
    EXPECT_EQ(w.OverlapSphere({0, 0, 4}, 3.0f, found, LayerMask::Of(5)), 1);
    EXPECT_EQ(&found[0]->object(), &back);
}

// Rays that start a hair in front of a surface (inside the shape's collision margin) still hit it,
// and surfaces behind the origin are never hit.
TEST(PhysicsWorld, RaysStartingJustInFrontOfASurfaceHitIt) {
    test::TestScene scene;
    SceneObject& wall = scene.Create("Wall");
    wall.transform().setPosition({0, 0, 4});
    wall.AddComponent<BoxCollider>(Vec3{20, 20, 1});
    PhysicsWorld& w = PhysicsWorld::Get();
    for (float gap : {0.5f, 0.05f, 0.01f, 0.002f}) {
        auto hit = w.Raycast(Ray({0.3f, -0.2f, 3.5f - gap}, {0, 0, 1}), 1.0f);
        ASSERT_TRUE(hit) << gap;
        EXPECT_NEAR(hit->distance, gap, 2e-3f) << gap;
        std::vector<RaycastHit> all;
        EXPECT_EQ(w.RaycastAll(Ray({0.3f, -0.2f, 3.5f - gap}, {0, 0, 1}), all, 1.0f), 1) << gap;
    }
    EXPECT_FALSE(w.Raycast(Ray({0, 0, 4.6f}, {0, 0, 1}), 5.0f));    // just past the back face
    EXPECT_FALSE(w.Raycast(Ray({0, 0, 3.45f}, {0, 0, -1}), 5.0f));  // facing away from it
}

// A ray over layers that hold only a few objects tests them directly rather than walking the
// broadphase through a crowd; it must still see every change: objects added, moved, switched off, and
// objects changing layer.
TEST(PhysicsWorld, RayOverSparseLayersAmongACrowdSeesEveryChange) {
    test::TestScene scene;
    constexpr int kCrowd = 5, kGround = 9;
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 80; ++i) {  // a crowd of bodies along the ray and beside it
        SceneObject& o = scene.Create("Body" + std::to_string(i));
        o.setLayer(kCrowd);
        o.transform().setPosition({static_cast<float>(i % 4) - 1.5f, 0, 2.0f + static_cast<float>(i / 4)});
        o.AddComponent<SphereCollider>(0.3f);
        auto& b = o.AddComponent<RigidBody>();
        b.setUseGravity(false);
        crowd.push_back(&o);
    }
    auto piece = [&](const char* name, float z) -> SceneObject& {
        SceneObject& o = scene.Create(name);
        o.setLayer(kGround);
        o.transform().setPosition({0.5f, 0, z});
        o.AddComponent<BoxCollider>(Vec3{1, 1, 1});
        return o;
    };
    SceneObject& wall = piece("Wall", 15);
    PhysicsWorld& w = PhysicsWorld::Get();
    const Ray ray({0.5f, 0, 0}, {0, 0, 1});
    auto first = [&](LayerMask mask) -> std::string {
        auto hit = w.Raycast(ray, 100, mask, TriggerOption::Ignore);
        return hit ? hit->object()->name() : "none";
    };
    EXPECT_EQ(first(LayerMask::Of(kGround)), "Wall");
    EXPECT_EQ(first(LayerMask::Of(kCrowd)), "Body2");  // the crowd's layer: the ordinary walk
    SceneObject& step = piece("Step", 8);
    EXPECT_EQ(first(LayerMask::Of(kGround)), "Step");
    step.transform().setPosition({0.5f, 0, 30});
    w.SyncTransforms();  // moved transforms reach queries at the next step or on request
    EXPECT_EQ(first(LayerMask::Of(kGround)), "Wall");
    crowd[10]->setLayer(kGround);  // at (0.5, 0, 4)
    EXPECT_EQ(first(LayerMask::Of(kGround)), "Body10");
    crowd[10]->GetComponent<SphereCollider>()->setEnabled(false);
    wall.GetComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(first(LayerMask::Of(kGround)), "Step");
}

// Rays against a ground plane on a layer of few objects (tested directly, not through the
// broadphase): the hit lies where the ray crosses the plane, with the normal facing the ray's side.
TEST(PhysicsWorld, RaysMeetASparsePlaneWhereTheyCrossIt) {
    test::TestScene scene;
    SceneObject& ground = test::Ground(scene);
    ground.setLayer(9);
    ground.transform().setPosition({0, 1, 0});
    struct Case {
        const char* name;
        Vec3 origin, direction;
        float length;
        bool hit;
        float distance;
        float normalY;
    };
    for (const Case& c : {Case{"down from above", {3, 4, -2}, {0, -1, 0}, 10, true, 3, 1},
                          Case{"up from below", {0, -1, 0}, {0, 1, 0}, 10, true, 2, -1},
                          Case{"slanting", {0, 2, 0}, Vec3{1, -1, 0}.normalized(), 10, true, 1.41421f, 1},
                          Case{"too short", {0, 4, 0}, {0, -1, 0}, 2.5f, false, 0, 0},
                          Case{"away from it", {0, 4, 0}, {0, 1, 0}, 10, false, 0, 0},
                          Case{"alongside", {0, 1.5f, 0}, {1, 0, 0}, 10, false, 0, 0}}) {
        SCOPED_TRACE(c.name);
        auto hit = PhysicsWorld::Get().Raycast(Ray(c.origin, c.direction), c.length, LayerMask::Of(9));
        ASSERT_EQ(hit.has_value(), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(hit->object(), &ground);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.y, 1, 1e-3f);
        EXPECT_NEAR(hit->normal.y, c.normalY, 1e-4f);
    }
}

// A small ball fired at a thin wall passes through it between two steps unless it uses continuous
// detection; a slow neighbour without it is no reason to sweep.
TEST(RigidBody, ContinuousDetectionStopsAFastBallAtAThinWall) {
    for (const bool continuous : {false, true}) {
        SCOPED_TRACE(continuous ? "continuous" : "discrete");
        test::TestScene scene;
        PhysicsWorld::Get().setGravity({0, 0, 0});
        SceneObject& wall = scene.Create("Wall");
        wall.transform().setPosition({0, 0, 5});
        wall.AddComponent<BoxCollider>(Vec3{4, 4, 0.1f});
        RigidBody& slow = test::Ball(scene, {3, 0, 0}, 0.5f, "Slow");
        slow.setVelocity({0, 0, 0.1f});
        RigidBody& ball = test::Ball(scene, {0, 0, 0}, 0.05f);
        if (continuous) ball.setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        ball.setVelocity({0, 0, 150});
        scene.Step(10);
        EXPECT_EQ(ball.transform().position().z < 5, continuous) << ball.transform().position().z;
    }
}

// A body whose one collider sits off its origin, at its centre of mass (a standing character with
// its capsule raised to the feet), falls and rests like the same body built with the offset in a
// compound: the object's origin ends at the capsule's foot, on the ground, and rays meet the capsule
// where it stands. A body whose colliders are all switched off is met by no query.
TEST(PhysicsWorld, OffsetColliderAtTheCentreOfMassRestsAndIsHitWhereItStands) {
    test::TestScene scene;
    SceneObject& ground = scene.Create("Ground");
    ground.AddComponent<BoxCollider>(Vec3{20, 1, 20}).setCenter({0, -0.5f, 0});
    for (bool atCentre : {true, false}) {
        SceneObject& o = scene.Create(atCentre ? "AtCentre" : "Offset");
        o.transform().setPosition({atCentre ? -2.0f : 2.0f, 1, 0});
        o.AddComponent<CapsuleCollider>(0.3f, 1.8f).setCenter({0, 0.9f, 0});
        auto& b = o.AddComponent<RigidBody>();
        b.setConstraints(kFreezeRotation);
        if (atCentre) b.setCenterOfMass({0, 0.9f, 0});
    }
    SceneObject& off = scene.Create("Off");
    off.transform().setPosition({0, 0.5f, 3});
    off.AddComponent<SphereCollider>(0.5f).setEnabled(false);
    off.AddComponent<RigidBody>().setUseGravity(false);
    scene.StepSeconds(2.0f);
    for (const char* name : {"AtCentre", "Offset"}) {
        const Vec3 p = scene.engine().FindByName(name)->transform().position();
        EXPECT_NEAR(p.y, 0, 0.03f) << name;
    }
    PhysicsWorld& w = PhysicsWorld::Get();
    auto hit = w.Raycast(Ray({-2, 1.5f, -3}, {0, 0, 1}), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object()->name(), "AtCentre");
    EXPECT_NEAR(hit->distance, 2.7f, 0.02f);
    EXPECT_FALSE(w.Raycast(Ray({-2, 2.5f, -3}, {0, 0, 1}), 10));  // above its head
    EXPECT_FALSE(w.Raycast(Ray({0, 0.5f, 0}, {0, 0, 1}), 10));    // the switched-off sphere
}

TEST(Colliders, ClosestPointAndSingleRaycast) {
    test::TestScene scene;
    SceneObject& o = scene.Create("Box");
    o.transform().setPosition({0, 0, 0});
    auto& box = o.AddComponent<BoxCollider>(Vec3{2, 2, 2});
    EXPECT_NEAR(box.ClosestPoint({5, 0, 0}).x, 1.0f, 1e-3f);
    EXPECT_EQ(box.ClosestPoint({0.2f, 0, 0}), (Vec3{0.2f, 0, 0}));
    scene.Step(1);
    auto hit = box.Raycast(Ray({0, 5, 0}, {0, -1, 0}), 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 1.0f, 1e-4f);
    EXPECT_FALSE(box.Raycast(Ray({0, 5, 0}, {0, -1, 0}), 3));
    EXPECT_EQ(box.material().name, "Default (Instance)");
}

TEST(PhysicsWorld, LayerMatrixAndIgnoredPairsLetBodiesPassThrough) {
    enum class Mode { Collides, LayersOff, PairIgnored, LayersOffThenOn };
    for (Mode mode : {Mode::Collides, Mode::LayersOff, Mode::PairIgnored, Mode::LayersOffThenOn}) {
        SCOPED_TRACE(static_cast<int>(mode));
        test::TestScene scene;
        SceneObject& g = test::Ground(scene);
        RigidBody& b = test::Ball(scene, {0, 1, 0});
        b.object().setLayer(8);
        if (mode == Mode::LayersOff || mode == Mode::LayersOffThenOn)
            PhysicsWorld::Get().SetLayerCollision(8, 0, false);
        if (mode == Mode::LayersOffThenOn) PhysicsWorld::Get().SetLayerCollision(8, 0, true);
        if (mode == Mode::PairIgnored)
            b.object().GetComponent<Collider>()->IgnoreCollision(*g.GetComponent<Collider>());
        scene.Step(50);
        const bool passes = mode == Mode::LayersOff || mode == Mode::PairIgnored;
        if (passes) {
            EXPECT_LT(b.transform().position().y, -1.0f);
        } else {
            EXPECT_GT(b.transform().position().y, 0.0f);  // resting on the ground
            EXPECT_LT(b.transform().position().y, 1.0f);
        }
    }
}

TEST(Joints, DetachedConfigurableJointLetsItsBodyFall) {
    test::TestScene scene;
    SceneObject& anchor = scene.Create("Anchor");
    anchor.transform().setPosition({0, 5, 0});
    anchor.AddComponent<BoxCollider>(Vec3{0.2f, 0.2f, 0.2f});
    auto& anchorBody = anchor.AddComponent<RigidBody>();
    anchorBody.setKinematic(true);
    SceneObject& limb = scene.Create("Limb");
    limb.transform().setPosition({0, 4, 0});
    limb.AddComponent<CapsuleCollider>(0.2f, 1.0f);
    limb.AddComponent<RigidBody>();
    auto& joint = limb.AddComponent<ConfigurableJoint>();
    joint.xMotion = joint.yMotion = joint.zMotion = JointMotion::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = JointMotion::Locked;
    joint.setConnectedBody(&anchorBody);
    scene.Step(50);
    EXPECT_TRUE(joint.isActive());
    EXPECT_NEAR(limb.transform().position().y, 4.0f, 0.01f);
    EXPECT_GT(joint.currentForce().magnitude(), 1.0f);  // holding the limb's weight

    joint.setConnectedBody(nullptr);
    scene.Step(25);
    EXPECT_FALSE(joint.isActive());
    EXPECT_LT(limb.transform().position().y, 3.0f);
}

TEST(Joints, FixedJointHoldsAndZeroBreakForcePartsIt) {
    test::TestScene scene;
    SceneObject& a = scene.Create("A");
    a.transform().setPosition({0, 5, 0});
    a.AddComponent<SphereCollider>(0.2f);
    auto& ab = a.AddComponent<RigidBody>();
    ab.setKinematic(true);
    RigidBody& b = test::Ball(scene, {1, 5, 0}, 0.2f);
    auto& j = b.object().AddComponent<FixedJoint>();
    j.setConnectedBody(&ab);
    scene.Step(20);
    EXPECT_NEAR(b.transform().position().y, 5.0f, 0.02f);
    j.setBreakForce(0.0f);
    scene.Step(25);
    EXPECT_EQ(b.object().GetComponent<FixedJoint>(), nullptr);
    EXPECT_LT(b.transform().position().y, 4.5f);
}

TEST(Joints, AContentFileNamesTheConnectedBodyAndEachCopyHoldsToItsOwn) {
    test::TestScene scene;
    AssetLibrary library;
    const char* file = R"({"kind": "template", "root": {
      "name": "Post", "transform": {"localPosition": [0, 5, 0]},
      "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}},
                     {"type": "RigidBody", "fields": {"isKinematic": true}}],
      "children": [{"name": "Limb", "transform": {"localPosition": [1, 0, 0]},
        "components": [{"type": "SphereCollider", "fields": {"radius": 0.2}}, {"type": "RigidBody"},
                       {"type": "FixedJoint", "fields": {"connectedBody": {"object": "Post"}}}]}]}})";
    TemplateRef post = library.ReadTemplate(Json::parse(file), "post");
    ASSERT_NE(post, nullptr) << library.lastError().ToString();
    SceneObject* a = scene.engine().Instantiate(*post);
    SceneObject* b = scene.engine().Instantiate(*post);
    b->transform().setPosition({5, 5, 0});
    auto* jointB = b->transform().Find("Limb")->object().GetComponent<FixedJoint>();
    EXPECT_EQ(jointB->connectedBody(), b->GetComponent<RigidBody>());
    scene.Step(30);
    for (SceneObject* o : {a, b}) {
        EXPECT_TRUE(o->transform().Find("Limb")->object().GetComponent<FixedJoint>()->isActive());
        EXPECT_NEAR(o->transform().Find("Limb")->position().y, 5.0f, 0.02f);  // held, not fallen
    }
    // Written back, the reference is written as a path again.
    ContentError error;
    const std::optional<Json> written = ContentWriter::WriteTemplate(*post, library, &error);
    ASSERT_TRUE(written) << error.ToString();
    EXPECT_NE(written->dump().find(R"("connectedBody":{"object":"Post","component":"RigidBody"})"),
              std::string::npos)
        << written->dump();
    // A reference to an object the file lacks is refused, naming the field.
    std::string broken = file;
    broken.replace(broken.find(R"({"object": "Post"})"), 18, R"({"object": "Pole"})");
    EXPECT_EQ(library.ReadTemplate(Json::parse(broken), "broken"), nullptr);
    EXPECT_NE(library.lastError().ToString().find("FixedJoint.connectedBody"), std::string::npos)
        << library.lastError().ToString();
}

TEST(ConstantForce, PushesEveryStep) {
    test::TestScene scene;
    RigidBody& b = test::Ball(scene, {0, 0, 0});
    b.setUseGravity(false);
    b.object().AddComponent<ConstantForce>().force = {0, 0, 2};
    scene.Step(50);  // 1 s at 2 N on 1 kg
    EXPECT_NEAR(b.velocity().z, 2.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
