// The crowd test agent and its spawner: the scatter disc, the lifetime draw and the replacement of a
// dead agent, the running direction of each body kind, and a disabled agent's timer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics2d/RigidBody2D.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Time.h"
#include "game/crowdtest/SimplestAI.h"
#include "game/crowdtest/Spawner.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Vec3;

// Steps are 0.05 s long, so Step(2) covers 0.1 s. The template's root carries an agent with Speed
// 2, and the target stands at z = 50 unless a test moves it.
struct CrowdScene : ::testing::Test {
    eng::test::TestScene scene{0.05f};
    eng::TemplateRef agent;
    eng::SceneObject* target = nullptr;

    void SetUp() override {
        // The time scale and both speed fields are static and outlive a test: the last test here
        // leaves GlobalSpeed at 8.5 and switched on, which would override the Speed of agents in a
        // later one.
        eng::Time::setTimeScale(1);
        SimplestAI::GlobalSpeed = 0;
        SimplestAI::UseGlobalSpeed = false;
        auto t = std::make_shared<eng::ObjectTemplate>("Agent");
        t->root().AddComponent<SimplestAI>().Speed = 2;
        agent = t;
        target = &scene.Create("Target");
        target->transform().setPosition({0, 0, 50});
    }
    // The initial crowd appears on the first step, so a caller can still set InitialAgents on the
    // returned spawner before stepping.
    Spawner& MakeSpawner(bool threeDe = true) {
        Spawner& s = scene.Spawn<Spawner>("Spawner");
        s.Prefab = agent;
        s.StartPos = {4, 1, -2};
        s.Radius = 6;
        s.ThreeDe = threeDe;
        s.Target = target;
        return s;
    }
    std::vector<SimplestAI*> Agents() { return scene.engine().FindAll<SimplestAI>(); }
};

TEST_F(CrowdScene, SpawnPlacesTenAgentsInsideTheDiscOfItsPlaneAndGivesThemTheTarget) {
    for (bool threeDe : {true, false}) {
        SCOPED_TRACE(threeDe ? "x-z disc" : "x-y disc");
        // Clears the first round's agents, or the second round would count 20 instead of 10.
        for (SimplestAI* a : Agents()) scene.engine().DestroyImmediate(&a->object());
        Spawner& s = MakeSpawner(threeDe);
        // No step runs between this call and the checks, so the agents still stand where they were
        // placed.
        s.Spawn();
        const auto agents = Agents();
        ASSERT_EQ(agents.size(), 10u);
        for (SimplestAI* a : agents) {
            const Vec3 off = a->transform().position() - s.StartPos;
            // The margin allows for float rounding from adding the start position and taking it
            // off again.
            EXPECT_LE(off.magnitude(), s.Radius + 1e-4f);
            EXPECT_FLOAT_EQ(threeDe ? off.y : off.z, 0.0f);
            EXPECT_EQ(a->Target.get(), target);
        }
        scene.engine().DestroyImmediate(&s.object());
    }
}

TEST_F(CrowdScene, TheLifetimeIsAWholeNumberOfSecondsFrom20To59) {
    // There are 40 possible lifetimes. If the draw is even, 400 agents miss a given one with a
    // chance of about (39/40)^400, or 0.00004, so both end values can be expected to turn up.
    MakeSpawner().InitialAgents = 400;
    scene.Step();
    std::set<int> seen;
    for (SimplestAI* a : Agents()) {
        EXPECT_EQ(a->lifetime, std::floor(a->lifetime));
        seen.insert(static_cast<int>(a->lifetime));
    }
    // The set is sorted, so its first and last elements are the shortest and longest lifetimes;
    // the assertion keeps an empty set from being dereferenced.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(*seen.begin(), 20);
    EXPECT_EQ(*seen.rbegin(), 59);
}

TEST_F(CrowdScene, ADeadAgentIsReplacedSoTheCrowdKeepsItsSizeAndTheWaitStandsStillWhilePaused) {
    Spawner& s = MakeSpawner();
    s.InitialAgents = 1;
    scene.Step();
    ASSERT_EQ(Agents().size(), 1u);
    SimplestAI* first = Agents()[0];
    // The handle turns false once the agent is destroyed, while the raw pointer would dangle. That
    // is also why the lifetime is copied now.
    eng::Handle<SimplestAI> firstHandle = first;
    const float life = first->lifetime;

    // With a lifetime of 30, 31 s pass at scale 0 and use up nothing; 29 s at scale 1 then leave
    // about a second, and the last 1.5 s end it.
    eng::Time::setTimeScale(0);
    scene.StepSeconds(life + 1);
    EXPECT_TRUE(firstHandle);  // paused: the lifetime does not run
    eng::Time::setTimeScale(1);
    scene.StepSeconds(life - 1);
    EXPECT_TRUE(firstHandle);
    scene.StepSeconds(1.5f);
    EXPECT_FALSE(firstHandle);
    const auto agents = Agents();
    // The one agent left must be the replacement, and it cannot have died yet, as the shortest
    // lifetime is 20 s.
    ASSERT_EQ(agents.size(), 1u);
    EXPECT_EQ(agents[0]->Target.get(), target);
}

TEST_F(CrowdScene, AnAgentWithoutASpawnerDiesAloneAndADisabledAgentsTimerEnds) {
    auto& alone = scene.Create("Alone").AddComponent<SimplestAI>();
    auto& stopped = scene.Create("Stopped").AddComponent<SimplestAI>();
    eng::Handle<SimplestAI> aloneHandle = &alone;
    eng::Handle<SimplestAI> stoppedHandle = &stopped;
    // Both agents get a step while enabled, so the second one is disabled after it has begun
    // running, not before.
    scene.Step();
    stopped.setEnabled(false);  // as a game enemy's death does
    // 61 s is past the longest lifetime of 59 s, so any timer still running would have ended.
    scene.StepSeconds(61);
    EXPECT_FALSE(aloneHandle);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_EQ(scene.log().lines().size(), 0u) << scene.log().lines().front();
    ASSERT_TRUE(stoppedHandle);
    // The agent left is the disabled one: the search finds disabled components too.
    EXPECT_EQ(Agents().size(), 1u);
}

TEST(SimplestAIDirection, IsNormalisedThenFlattenedAndZeroStraightAlongThePlaneNormal) {
    struct Case {
        const char* name;
        Vec3 from, to, plane, expected;
    };
    const float r = 1 / std::sqrt(2.0f);
    // The order of the two operations shows in the uphill case: (0, 5, 5) normalises to (0, 0.707,
    // 0.707), and dropping y leaves a length of 0.707. Flattening first would give 1. Straight
    // above, only y is set, so nothing remains.
    const Case cases[] = {
        {"level", {0, 0, 0}, {0, 0, 10}, {0, 1, 0}, {0, 0, 1}},
        {"uphill keeps the flattened length", {0, 0, 0}, {0, 5, 5}, {0, 1, 0}, {0, 0, r}},
        {"straight above", {1, 2, 3}, {1, 9, 3}, {0, 1, 0}, {0, 0, 0}},
        {"2D plane", {0, 0, 0}, {3, 4, 0}, {0, 0, 1}, {0.6f, 0.8f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 d = SimplestAI::RunDirection(c.from, c.to, c.plane);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f);
    }
}

TEST_F(CrowdScene, BodiesRunAtTheirOwnSpeedOrTheSharedOneAndTheRigidBodyFacesTheRun) {
    auto& o3 = scene.Create("Body3D");
    auto& body = o3.AddComponent<eng::RigidBody>();
    // Without gravity on either body, the velocity checked below comes from the run alone.
    body.setUseGravity(false);
    auto& ai3 = o3.AddComponent<SimplestAI>();
    ai3.RB = &body;
    ai3.Target = target;
    ai3.Speed = 3;
    auto& o2 = scene.Create("Body2D");
    auto& body2 = o2.AddComponent<eng::RigidBody2D>();
    body2.setGravityScale(0);
    auto& ai2 = o2.AddComponent<SimplestAI>();
    ai2.RB2D = &body2;
    ai2.Target = target;
    ai2.ProjectPlane = {0, 0, 1};
    ai2.Speed = 3;
    // The fixture's target at z = 50 lies along the 2D agent's plane normal, which would give it a
    // zero direction. On the x axis both agents have the same run.
    target->transform().setPosition({50, 0, 0});

    scene.Step(2);
    EXPECT_NEAR(body.velocity().x, 3, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 0, 1e-3f);
    EXPECT_NEAR(eng::Quat::Angle(o3.transform().rotation(), eng::Quat::LookRotation({1, 0, 0})), 0, 0.5f);
    EXPECT_NEAR(body2.velocity().x, 3, 1e-3f);

    // Each agent's own Speed stays 3, so a velocity of 8.5 can come only from the shared value.
    SimplestAI::GlobalSpeed = 8.5f;
    SimplestAI::UseGlobalSpeed = true;
    scene.Step(2);
    EXPECT_NEAR(body.velocity().x, 8.5f, 1e-3f);
    EXPECT_NEAR(body2.velocity().x, 8.5f, 1e-3f);
}

}  // namespace
