/*
 * Runs the allies, their navigation mesh and the gate in small scenes built by hand. The ally and
 * mesh tests share a yard whose coordinator builds the mesh from the floor during the first step,
 * so a test steps once before it looks at the mesh. The gate test needs no mesh: it moves a cart
 * by hand and reads the gate's state and the height of its leaf. Most checks come after enough
 * simulated time for the movement to finish.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/vehicles/AgentPoint.h"
#include "game/vehicles/AllyController.h"
#include "game/vehicles/CarNavigationSystem.h"
#include "game/vehicles/VehicleGate.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Vec3;

// A 30 x 30 floor whose top is at y = 0; the coordinator builds the mesh from it.
struct Yard {
    eng::test::TestScene scene;
    Yard() {
        auto& floor = scene.Create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.AddComponent<eng::BoxCollider>(Vec3{30, 1, 30});
        scene.Spawn<CarNavigationSystem>("Navigation");
    }
};

TEST(AllyController, FollowsTheLeaderOnTheMeshAndStopsShortOfIt) {
    Yard yard;
    auto& leader = yard.scene.Create("Cart");
    leader.transform().setPosition({8, 0, 8});
    auto& allyObj = yard.scene.Create("Ally");
    allyObj.transform().setPosition({-8, 0, -8});
    auto& agent = allyObj.AddComponent<eng::NavMeshAgent>();
    agent.speed = 6;
    auto& ally = allyObj.AddComponent<AllyController>();
    ally.nmaAgent = &agent;
    ally.leader = &leader.transform();
    ally.followDistance = 3;
    yard.scene.Step();
    ASSERT_NE(eng::NavigationSystem::Get().navMesh(), nullptr);
    // The ally starts about 22.6 units away and stops 3 short. The 19.6 units between take about
    // 3.3 s at speed 6, so 6 s leaves room for speeding up and braking.
    yard.scene.StepSeconds(6);
    const float gap = Vec3::Distance(allyObj.transform().position(), leader.transform().position());
    EXPECT_NEAR(gap, 3, 0.6f);

    // The leader drives off: the ally catches up; the leader is gone: the ally stays where it is.
    leader.transform().setPosition({-8, 0, 8});
    yard.scene.StepSeconds(6);
    EXPECT_NEAR(Vec3::Distance(allyObj.transform().position(), leader.transform().position()), 3, 0.6f);
    yard.scene.engine().Destroy(leader);
    // This step lets the destruction take effect before the resting place is read. The leader
    // reference must not be used from here on.
    yard.scene.Step();
    const Vec3 stay = allyObj.transform().position();
    yard.scene.StepSeconds(1);
    // An ally still driving could cover up to 6 units in this second, so half a unit allows for
    // coasting but not for following.
    EXPECT_LT(Vec3::Distance(allyObj.transform().position(), stay), 0.5f);
}

TEST(CarNavigationSystem, KeepsAMeshTheSceneAlreadyHasAndLogsWhenThereIsNoGround) {
    {
        // The inner block ends the yard's scene before the bare one is created, so the later null
        // check is about a scene that had no ground at all.
        Yard yard;
        yard.scene.Step();
        const eng::NavMesh* first = eng::NavigationSystem::Get().navMesh();
        ASSERT_NE(first, nullptr);
        yard.scene.Spawn<CarNavigationSystem>("Second");
        yard.scene.Step();
        // The same pointer means that the second coordinator kept the mesh and did not build an
        // equal one in its place.
        EXPECT_EQ(eng::NavigationSystem::Get().navMesh(), first);
    }
    eng::test::TestScene bare;
    bare.Spawn<CarNavigationSystem>("Navigation");
    bare.Step();
    EXPECT_EQ(eng::NavigationSystem::Get().navMesh(), nullptr);
    ASSERT_EQ(bare.log().lines().size(), 1u);
    // A search limited to position 0 is a starts-with test: the prefix is fixed, while the reason
    // after it may vary.
    EXPECT_EQ(bare.log().lines()[0].rfind("CarNavigationSystem: no navigation mesh for the allies: ", 0), 0u)
        << bare.log().lines()[0];
}

TEST(VehicleGate, OpensWhileTheCartIsNearAndClosesBehindIt) {
    eng::test::TestScene scene;
    auto& cart = scene.Create("Cart");
    cart.transform().setPosition({0, 0, -20});
    auto& gateObj = scene.Create("Gate");
    gateObj.transform().setPosition({0, 0, 10});
    auto& point = scene.Create("Point", &gateObj);
    // Puts the entering point at z = 8 in the world. The distance is measured from there: a cart
    // at z = 4 is 4 away and opens the gate, though it is 6 from the gate's own origin.
    point.transform().setLocalPosition({0, 0, -2});
    auto& leaf = scene.Create("Leaf", &gateObj);
    leaf.transform().setLocalPosition({0, 1, 0});
    auto& animator = gateObj.AddComponent<eng::Animator>();
    auto& gate = gateObj.AddComponent<VehicleGate>();
    gate.door.enteringPoint = &point.transform();
    gate.door.doorAnimator = &animator;
    gate.opener = &cart.transform();
    gate.leaf = &leaf.transform();
    gate.openDistance = 5;
    gate.openHeight = 2;
    // The leaf rises from its starting height of 1 to 1 + 2 = 3. At 4 units a second that takes
    // half a second, so the one-second waits below cover opening and closing.
    gate.slideSpeed = 4;

    scene.Step(10);
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(leaf.transform().localPosition(), (Vec3{0, 1, 0}));
    cart.transform().setPosition({0, 0, 4});  // 4 from the entering point
    scene.Step();
    EXPECT_TRUE(gate.isOpen());
    scene.StepSeconds(1);
    // Exact equality is meant: the leaf has to end on its target and not just near it.
    EXPECT_EQ(leaf.transform().localPosition(), (Vec3{0, 3, 0}));
    cart.transform().setPosition({0, 0, -5});
    scene.StepSeconds(1);
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(leaf.transform().localPosition(), (Vec3{0, 1, 0}));

    gate.opener = nullptr;  // no cart: stays shut
    scene.Step();
    EXPECT_FALSE(gate.isOpen());
}

TEST(AgentPoint, StartsNotEntered) {
    eng::test::TestScene scene;
    auto& agent = scene.Spawn<eng::NavMeshAgent>("Ally");
    auto& point = scene.Create("Point");
    // The animator of the door may be left null here, as the test only needs the point to keep
    // what it was given.
    const AgentPoint ap(&agent, DoorData{&point.transform(), nullptr});
    EXPECT_EQ(ap.agent.get(), &agent);
    EXPECT_EQ(ap.door.enteringPoint.get(), &point.transform());
    EXPECT_FALSE(ap.isEnter);
}

}  // namespace
