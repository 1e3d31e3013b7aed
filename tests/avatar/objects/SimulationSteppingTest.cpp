// Manual physics stepping with smoothing, world time control, hierarchy helpers, lockable events
// and the joint helpers.
#include <gtest/gtest.h>

#include "avatar/objects/BaseEvent.h"
#include "avatar/objects/ConfigurableJointExtensions.h"
#include "avatar/objects/ManagerSimulationPhysics.h"
#include "avatar/objects/RigidbodyInterpolationPhysics.h"
#include "avatar/objects/TransformExtensions.h"
#include "avatar/objects/WorldTimeController.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Time.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

using avatar_test::CallRecorder;
using eng::Vec3;

// GoogleTest builds a new fixture object for each test, so every test starts with its own scene.
// The scene member is constructed before SetUp runs, so the registration happens with the scene
// already in place.
class SimulationSteppingTest : public ::testing::Test {
protected:
    void SetUp() override { avatar_test::RegisterTypes(); }
    eng::test::TestScene scene;
};

TEST_F(SimulationSteppingTest, TheManagerStepsTheWorldAndSmoothsTheShownPoseBetweenSteps) {
    scene.setFrameTime(0.01f);  // two frames per physics step of 0.02 s
    auto& manager = scene.Spawn<ManagerSimulationPhysics>("Physics");
    EXPECT_FALSE(eng::PhysicsWorld::Get().autoSimulation());
    EXPECT_EQ(ManagerSimulationPhysics::Instance.get(), &manager);

    eng::SceneObject& ball = scene.Create("Ball");
    ball.transform().setPosition({0, 10, 0});
    ball.AddComponent<eng::SphereCollider>(0.5f);
    ball.AddComponent<eng::RigidBody>();
    auto& smooth = ball.AddComponent<RigidbodyInterpolationPhysics>();
    // Four frames of 0.01 s cover 0.04 s, which is worth two physics steps. The check below asks
    // for at least one, so it does not depend on the exact frame in which a step falls.
    scene.Step(4);
    ASSERT_EQ(manager.Interpolators.size(), 1u);
    const uint64_t steps = eng::PhysicsWorld::Get().stepCount();
    EXPECT_GE(steps, 1u);
    // A falling ball has its current pose below the previous one. The loop below relies on this
    // order: it takes previous as the upper bound and current as the lower bound.
    EXPECT_LT(smooth.currentLocalPosition.y, smooth.previousLocalPosition.y);  // falling

    // Between steps the object shows a pose between the last two simulated ones, never beyond.
    for (int i = 0; i < 6; ++i) {
        // One frame at a time, so that frames that ran a physics step and frames that fell between
        // two steps are both looked at. The 1e-5 margin absorbs float rounding.
        scene.Step();
        const float y = ball.transform().localPosition().y;
        EXPECT_LE(y, smooth.previousLocalPosition.y + 1e-5f);
        EXPECT_GE(y, smooth.currentLocalPosition.y - 1e-5f);
    }
    // A long hitch (alpha far above 1) shows the latest simulated pose, no extrapolation.
    smooth.Interpolate(7.0f);
    EXPECT_EQ(ball.transform().localPosition(), smooth.currentLocalPosition);

    // Destroying the manager gives the world its own stepping back.
    scene.engine().Destroy(manager.object());
    // The checks come one frame after Destroy. From here on the manager reference belongs to a
    // destroyed object and must not be used.
    scene.Step();
    EXPECT_TRUE(eng::PhysicsWorld::Get().autoSimulation());
    EXPECT_FALSE(ManagerSimulationPhysics::Instance);
    // Counted after the manager is gone, so any growth over the next 0.04 s comes from the world
    // stepping itself.
    const uint64_t before = eng::PhysicsWorld::Get().stepCount();
    scene.Step(4);
    EXPECT_GT(eng::PhysicsWorld::Get().stepCount(), before);
}

TEST_F(SimulationSteppingTest, WorldTimeScalesTheClockAndPutsItBackWhenGone) {
    auto& world = scene.Spawn<WorldTimeController>("Time");
    // The value given to the setter, the scale expected back from both the controller and the
    // clock, and the expected physics step.
    struct Case {
        float set, stored, step;
    };
    // The scale is held within 0 to 1 and the step is 0.02 s times the scale: 2 is stored as 1 and
    // keeps 0.02, and 0.5 gives 0.01. At -1 the scale becomes 0, yet the step stops at 0.004, a
    // fifth of the normal one, rather than reaching zero.
    for (const Case& c : {Case{2.0f, 1.0f, 0.02f}, Case{0.5f, 0.5f, 0.01f}, Case{-1.0f, 0.0f, 0.004f}}) {
        world.setTimeScale(c.set);
        EXPECT_FLOAT_EQ(world.TimeScale(), c.stored) << c.set;
        // The controller's own value is checked right after the set, the engine clock after a
        // frame has run.
        scene.Step();
        EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.stored) << c.set;
        EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), c.step) << c.set;
    }
    // None of the cases above yields 0.03, so finding it on the clock after Destroy shows that
    // this field is what gets put back. The last case left the scale at 0, so the return to 1 is a
    // real change too.
    world.initialFixedDeltaTime = 0.03f;
    scene.engine().Destroy(world.object());
    scene.Step();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::fixedDeltaTime(), 0.03f);
}

TEST_F(SimulationSteppingTest, FindByPathWalksUpAndDownAndStopsAtTheFirstMissingPiece) {
    // The tree is Root with children A and B, and C below B. The relative lookups start from A.
    eng::SceneObject& root = scene.Create("Root");
    eng::SceneObject& a = scene.Create("A", &root);
    eng::SceneObject& b = scene.Create("B", &root);
    eng::SceneObject& c = scene.Create("C", &b);
    eng::Transform* at = &a.transform();
    // Up from A to Root, then down through B to C.
    EXPECT_EQ(TransformExtensions::FindByPath(at, "../B/C"), &c.transform());
    EXPECT_EQ(TransformExtensions::FindByPath(at, ".."), &root.transform());
    EXPECT_EQ(TransformExtensions::FindByPath(at, "../Missing/C"), nullptr);
    // The first piece reaches Root and the second already leaves the top of the tree, so the whole
    // lookup gives null.
    EXPECT_EQ(TransformExtensions::FindByPath(at, "../../.."), nullptr);
    // A leading slash starts at the top of the scene, which is why a null start is accepted here.
    EXPECT_EQ(TransformExtensions::FindByPath(nullptr, "/Root/B/C"), &c.transform());
    EXPECT_EQ(TransformExtensions::FindByPath(at, "/Nowhere"), nullptr);

    // A root is not its own root parent: the answer is null, so callers have to handle that case.
    EXPECT_EQ(TransformExtensions::FindRootParent(&root.transform()), nullptr);
    EXPECT_EQ(TransformExtensions::FindRootParent(&c.transform()), &root.transform());
    // Depth counts the parents above a transform: none for Root, two for C (B and Root). Null
    // counts as 0 as well.
    EXPECT_EQ(TransformExtensions::GetDepth(&root.transform()), 0);
    EXPECT_EQ(TransformExtensions::GetDepth(&c.transform()), 2);
    EXPECT_EQ(TransformExtensions::GetDepth(nullptr), 0);

    b.setTag("Door");
    c.setTag("Key");
    // C carries the first tag in the list, but it is a child of B and not a sibling of A, so the
    // match is B through the second tag.
    EXPECT_EQ(TransformExtensions::FindBrotherWithTag(at, {"Key", "Door"}), &b.transform());
    // Root has no parent and therefore no siblings to search.
    EXPECT_EQ(TransformExtensions::FindBrotherWithTag(&root.transform(), {"Door"}), nullptr);
    EXPECT_EQ(TransformExtensions::FindChildWithTag(&root.transform(), {"Key"}),
              nullptr);  // no grandchildren
    c.AddComponent<CallRecorder>();
    EXPECT_EQ(TransformExtensions::GetComponentInChildrenNoRecursion<CallRecorder>(&root.transform()),
              nullptr);
    // The same recorder on C is a grandchild of Root but a direct child of B, so it is found from
    // B alone.
    EXPECT_NE(TransformExtensions::GetComponentInChildrenNoRecursion<CallRecorder>(&b.transform()), nullptr);
}

TEST_F(SimulationSteppingTest, FollowToTargetMovesByTheClampedForce) {
    eng::SceneObject& t = scene.Create("Follower");
    eng::SceneObject& target = scene.Create("Target");
    target.transform().SetPositionAndRotation({10, 0, 0}, eng::Quat::Euler(0, 90, 0));
    // The force is the share of the remaining way covered by this call: a quarter of 10 is 2.5,
    // and a quarter of 90 degrees is 22.5.
    TransformExtensions::FollowToTarget(&t.transform(), &target.transform(), 0.25f, true);
    EXPECT_NEAR(t.transform().position().x, 2.5f, 1e-5f);
    EXPECT_NEAR(t.transform().eulerAngles().y, 22.5f, 1e-3f);
    // A force of 3 is cut to 1 and lands on the target. Without the limit the follower would go
    // from 2.5 to 2.5 + 3 * 7.5 = 25.
    TransformExtensions::FollowToTarget(&t.transform(), &target.transform(), 3.0f, true);
    EXPECT_NEAR(t.transform().position().x, 10.0f, 1e-5f);
}

TEST_F(SimulationSteppingTest, ALockedEventCallsNobodyUntilUnlocked) {
    auto& rec = scene.Spawn<CallRecorder>("Listener");
    BaseEvent<> ev;
    BaseEvent<float, float> pair;
    avatar_test::Wire(ev.calls, rec, "Ping");
    avatar_test::Wire(pair.calls, rec, "Pair");
    ev.Locked = pair.Locked = true;
    ev.Invoke();
    pair.Invoke(1, 2);
    EXPECT_EQ(rec.calls, "");
    ev.Locked = pair.Locked = false;
    ev.Invoke();
    pair.Invoke(1, 2);
    // Calls made while locked are dropped, not queued: after unlocking, just the two new calls are
    // recorded. Each record ends with a space.
    EXPECT_EQ(rec.calls, "Ping Pair(1,2) ");

    // Up to four event arguments; calls with static arguments of their own still run.
    BaseEvent<int, float, bool, std::string> four;
    avatar_test::Wire(four.calls, rec, "Ping");
    four.Invoke(1, 2.0f, true, "x");
    four.Locked = true;
    four.Invoke(1, 2.0f, true, "x");
    // One more Ping for the two invocations, since the second came after the lock.
    EXPECT_EQ(rec.calls, "Ping Pair(1,2) Ping ");
}

TEST_F(SimulationSteppingTest, JointHelpersSetTheDriveTargetAndWarnAboutTheWrongSpace) {
    eng::SceneObject& o = scene.Create("Arm");
    auto& joint = o.AddComponent<eng::ConfigurableJoint>();
    const eng::Quat start = eng::Quat::identity();
    const eng::Quat target = eng::Quat::Euler(0, 30, 0);
    // The joint's space setting is left at its default here, and the empty log shows that this
    // default counts as local space.
    ConfigurableJointExtensions::SetTargetRotationLocal(joint, target, start);
    EXPECT_TRUE(scene.log().lines().empty());
    // Default axes (x, y): the joint frame is the body frame, so the target is the inverse turn.
    EXPECT_NEAR(eng::Quat::Angle(joint.targetRotation, target.inverse()), 0.0f, 1e-3f);
    // The wrong helper for a local-space joint: it logs a warning but still writes the target.
    ConfigurableJointExtensions::SetTargetRotation(joint, target, start);
    ASSERT_EQ(scene.log().lines().size(), 1u);
    EXPECT_EQ(
        scene.log().lines()[0],
        "SetTargetRotation must be used with joints that are configured in world space. For local space "
        "joints, use SetTargetRotationLocal.");
    // With an identity start and the default axes both helpers are expected to give the same
    // inverse turn, so this angle does not tell one from the other.
    EXPECT_NEAR(eng::Quat::Angle(joint.targetRotation, target.inverse()), 0.0f, 1e-3f);  // set anyway
    joint.configuredInWorldSpace = true;
    // Cleared so that the count of one below covers the next call alone.
    scene.log().Clear();
    ConfigurableJointExtensions::SetTargetRotationLocal(joint, target, start);
    ASSERT_EQ(scene.log().lines().size(), 1u);
    EXPECT_EQ(scene.log().lines()[0],
              "SetTargetRotationLocal should not be used with joints that are configured in world space. For "
              "world space joints, use SetTargetRotation.");
}

}  // namespace
