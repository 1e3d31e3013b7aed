#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// A 20 x 20 floor: a box collider whose top is at y = 0, turned into the scene's nav mesh.
struct Arena {
    test::TestScene scene;
    Arena() {
        SceneObject& floor = scene.Create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>(Vec3{20, 1, 20});
        std::string error;
        NavigationSystem::Get().setNavMesh(NavMesh::BuildFromScene(NavMeshSettings{}, &error));
        EXPECT_EQ(error, "");
    }
};

TEST(NavMesh, BuildsFromTrianglesAndRefusesBadInput) {
    std::vector<Vec3> v = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    std::string error;
    auto mesh = NavMesh::Build(v, {0, 1, 2, 0, 2, 3}, NavMeshSettings{}, &error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_GT(mesh->polygonCount(), 0);
    Vec3 on;
    EXPECT_TRUE(mesh->SamplePosition({1, 1, 1}, on));
    EXPECT_NEAR(on.y, 0.0f, 0.25f);
    EXPECT_FALSE(mesh->SamplePosition({50, 0, 0}, on));

    EXPECT_EQ(NavMesh::Build(v, {0, 1, 7}, NavMeshSettings{}, &error), nullptr);
    EXPECT_EQ(error, "Navigation mesh: a triangle index is out of range");
    // Wound downward: nothing is walkable.
    EXPECT_EQ(NavMesh::Build(v, {0, 2, 1, 0, 3, 2}, NavMeshSettings{}, &error), nullptr);
    EXPECT_EQ(error, "Navigation mesh: nothing walkable (check that ground triangles face up)");
}

TEST(NavMeshAgent, MovesByOffsetsAlongTheMeshAndStopsAtItsEdge) {
    Arena a;
    SceneObject& o = a.scene.Create("Agent");
    o.transform().setPosition({0, 3, 0});
    auto& agent = o.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(o.transform().position().y, 0.0f, 0.3f);  // snapped down onto the floor

    for (int i = 0; i < 10; ++i) agent.Move({0.5f, 0, 0});
    EXPECT_NEAR(agent.position().x, 5.0f, 1e-3f);
    EXPECT_EQ(o.transform().position(), agent.position());
    // Far past the edge: it slides to the edge (shrunk by the agent radius) and stays on the mesh.
    for (int i = 0; i < 40; ++i) agent.Move({1.0f, 0, 0.1f});
    EXPECT_LT(agent.position().x, 10.0f);
    EXPECT_GT(agent.position().x, 9.0f);
    EXPECT_GT(agent.position().z, 1.0f);

    // A destination is walked at `speed` per second.
    agent.speed = 5.0f;
    const Vec3 start = agent.position();
    ASSERT_TRUE(agent.SetDestination({-5, 0, -5}));
    a.scene.Step(10);  // 0.2 s: 1 unit
    EXPECT_NEAR(Vec3::Distance(start, agent.position()), 1.0f, 0.05f);
    EXPECT_NEAR(agent.remainingDistance(), Vec3::Distance(start, {-5, 0, -5}) - 1.0f, 0.05f);
    ASSERT_TRUE(a.scene.StepUntil([&] { return !agent.hasPath(); }, 400));
    EXPECT_NEAR(agent.position().x, -5.0f, 0.1f);
    EXPECT_NEAR(agent.position().z, -5.0f, 0.1f);
}

// A hand-moved agent plans from where it now stands; a replaced mesh places it again.
TEST(NavMeshAgent, PlansFromHandWrittenPositionsAndFollowsAReplacedMesh) {
    Arena a;
    SceneObject& o = a.scene.Create("Agent");
    auto& agent = o.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.isOnNavMesh());
    o.transform().setPosition({-4, 0, 0});
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    EXPECT_NEAR(agent.remainingDistance(), 8.0f, 0.3f);

    // A new, smaller floor somewhere else: the next move starts from the agent's place on it.
    std::vector<Vec3> v = {{20, 0, -3}, {20, 0, 3}, {26, 0, 3}, {26, 0, -3}};
    std::string error;
    NavigationSystem::Get().setNavMesh(NavMesh::Build(v, {0, 1, 2, 0, 2, 3}, NavMeshSettings{}, &error));
    o.transform().setPosition({23, 0, 0});
    agent.Move({0.5f, 0, 0});
    EXPECT_NEAR(agent.position().x, 23.5f, 1e-2f);
    EXPECT_NEAR(agent.position().z, 0.0f, 1e-2f);
}

}  // namespace
}  // namespace eng
