#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Parallel.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConstantForce.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

namespace eng {
namespace {

constexpr int kCrowd = 12, kOtherCrowd = 13, kPlayer = 10, kGround = 9;

// A standing capsule body (the collider centred on the centre of mass, as characters are built).
RigidBody& Member(test::TestScene& s, const std::string& name, int layer, const Vec3& at,
                  float radius = 0.3f) {
    SceneObject& o = s.Create(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    CapsuleCollider& c = o.AddComponent<CapsuleCollider>(radius, 1.8f);
    c.setCenter({0, 0.9f, 0});
    RigidBody& b = o.AddComponent<RigidBody>();
    b.setCenterOfMass({0, 0.9f, 0});
    b.setConstraints(kFreezeRotation);
    return b;
}

float FlatDistance(const SceneObject& a, const SceneObject& b) {
    const Vec3 d = a.transform().position() - b.transform().position();
    return std::sqrt(d.x * d.x + d.z * d.z);
}

// A ring of crowd members pushed toward a heavier player body keeps its members apart without a
// single contact event between two of them, while the player and the ground meet them as usual: the
// ring presses on the player (collision events) and stands on the ground.
TEST(CrowdLayers, KeepMembersApartWithoutContactsWhileOthersMeetThemAsUsual) {
    test::TestScene scene;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.setCrowdLayers(LayerMask::Of(kCrowd));
    test::Ground(scene).setLayer(kGround);
    RigidBody& player = test::Ball(scene, {0, 0.5f, 0}, 0.5f, "Player");
    player.object().setLayer(kPlayer);
    player.setMass(50);
    test::EventLog& playerLog = player.object().AddComponent<test::EventLog>();
    std::vector<RigidBody*> ring;
    std::vector<test::EventLog*> logs;
    for (int i = 0; i < 40; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 40.0f;
        const float r = 3.0f + static_cast<float>(i % 3);
        RigidBody& b = Member(scene, "M" + std::to_string(i), kCrowd, {std::cos(a) * r, 0, std::sin(a) * r});
        b.object().AddComponent<ConstantForce>().force = Vec3{-std::cos(a), 0, -std::sin(a)} * 20.0f;
        logs.push_back(&b.object().AddComponent<test::EventLog>());
        ring.push_back(&b);
    }
    scene.StepSeconds(4.0f);

    EXPECT_GT(w.crowdPairCount(), 20u);  // packed around the player
    float worst = 1e9f;
    for (size_t i = 0; i < ring.size(); ++i)
        for (size_t j = i + 1; j < ring.size(); ++j)
            worst = std::min(worst, FlatDistance(ring[i]->object(), ring[j]->object()));
    // Pressed hard (each member pushes at twice gravity), members give a little, as contacts do.
    EXPECT_GT(worst, 0.6f * 0.75f) << "two members overlap by more than a quarter of their reach";
    int touchingPlayer = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_EQ(logs[i]->calls.find("Enter:M"), std::string::npos) << logs[i]->calls;
        EXPECT_GT(FlatDistance(ring[i]->object(), player.object()), 0.8f * 0.75f);
        EXPECT_NEAR(ring[i]->transform().position().y, 0, 0.05f);  // standing on the ground
        touchingPlayer += logs[i]->calls.find("Enter:Player") != std::string::npos ? 1 : 0;
    }
    EXPECT_GT(touchingPlayer, 3);
    EXPECT_NE(playerLog.calls.find("Enter:M"), std::string::npos);
}

// Who the separation keeps apart: two members walking into each other head on stop short when they
// meet, on one crowd layer or on two that meet; they pass through each other when their layers do not
// meet or when one walks high above the other. Without crowd layers the same bodies collide through
// ordinary contacts, with events.
TEST(CrowdLayers, SeparateOnlyMembersWhoseLayersAndHeightsMeet) {
    struct Case {
        const char* name;
        int layerB;
        float heightB;
        bool layersMeet;
        bool crowd;
        bool apart;  // still on their own sides at the end
        bool contactEvents;
    };
    for (const Case& c : {Case{"crowd", kCrowd, 0, true, true, true, false},
                          Case{"two crowd layers", kOtherCrowd, 0, true, true, true, false},
                          Case{"layers that do not meet", kOtherCrowd, 0, false, true, false, false},
                          Case{"one high above", kCrowd, 2.5f, true, true, false, false},
                          Case{"plain bodies", kCrowd, 0, true, false, true, true}}) {
        SCOPED_TRACE(c.name);
        test::TestScene scene;
        PhysicsWorld& w = PhysicsWorld::Get();
        w.setGravity({0, 0, 0});
        if (c.crowd) w.setCrowdLayers(LayerMask((1u << kCrowd) | (1u << kOtherCrowd)));
        w.SetLayerCollision(kCrowd, kOtherCrowd, c.layersMeet);
        RigidBody& a = Member(scene, "A", kCrowd, {-1, 0, 0});
        RigidBody& b = Member(scene, "B", c.layerB, {1, c.heightB, 0});
        a.setVelocity({2, 0, 0});
        b.setVelocity({-2, 0, 0});
        test::EventLog& log = a.object().AddComponent<test::EventLog>();
        scene.StepSeconds(1.5f);
        const bool apart = a.transform().position().x < b.transform().position().x;
        EXPECT_EQ(apart, c.apart);
        if (c.apart) EXPECT_GT(FlatDistance(a.object(), b.object()), 0.5f);
        EXPECT_EQ(log.enters > 0, c.contactEvents);
    }
}

// A crowd large enough to be separated on the worker pool ends each run in exactly the same poses,
// whether the pool has no workers or several.
TEST(CrowdLayers, LargeCrowdEndsTheSameWhateverTheWorkers) {
    const auto run = [](int workers) {
        Parallel::SetWorkerCount(workers);
        test::TestScene scene;
        PhysicsWorld::Get().setCrowdLayers(LayerMask::Of(kCrowd));
        test::Ground(scene).setLayer(kGround);
        std::vector<RigidBody*> crowd;
        for (int i = 0; i < 1600; ++i) {
            const Vec3 at{static_cast<float>(i % 40) * 0.5f - 10, 0, static_cast<float>(i / 40) * 0.5f - 10};
            RigidBody& b = Member(scene, "M" + std::to_string(i), kCrowd, at);
            b.object().AddComponent<ConstantForce>().force = Vec3{-at.x, 0, -at.z} * 2.0f;
            crowd.push_back(&b);
        }
        scene.StepSeconds(0.5f);
        EXPECT_GT(PhysicsWorld::Get().crowdPairCount(), 1000u);
        std::vector<Vec3> poses;
        for (RigidBody* b : crowd) poses.push_back(b->transform().position());
        return poses;
    };
    const int before = Parallel::WorkerCount();
    const std::vector<Vec3> serial = run(0);
    const std::vector<Vec3> pooled = run(3);
    Parallel::SetWorkerCount(before);
    ASSERT_EQ(serial.size(), pooled.size());
    for (size_t i = 0; i < serial.size(); ++i) {
        EXPECT_EQ(serial[i].x, pooled[i].x) << "member " << i;
        EXPECT_EQ(serial[i].z, pooled[i].z) << "member " << i;
    }
}

}  // namespace
}  // namespace eng
