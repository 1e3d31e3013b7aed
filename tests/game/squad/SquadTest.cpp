// The split-body player's pieces: the squad's formation spots and its leaderless and death paths,
// the legs following the actual move, the upper body's turn rate, and motion capture by bone name.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/squad/MotionCapturer.h"
#include "game/squad/MultiSkelet_TargetObject_timed.h"
#include "game/squad/MultiSkeletalController.h"
#include "game/squad/PlayerCharController.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Vec3;

// Compares each axis on its own, so a failure names the axis that is off. The default tolerance
// only has to absorb float rounding.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Each test gets frames of 0.1 s and a leader turned to face +x, so a mix-up of forward and right
// shows in the coordinates.
struct Squad : ::testing::Test {
    eng::test::TestScene scene{0.1f};
    PlayerController* leader = nullptr;

    void SetUp() override {
        eng::Time::setTimeScale(1);
        // The member list is static and outlives a scene. A leftover entry would change the member
        // count, and with it the formation that the next test sees, so the list is cleared before
        // and after each test.
        PlayerCharController::PlayerCharacters.clear();
        auto& l = scene.Create("Leader");
        l.transform().setPosition({2, 0, 3});
        l.transform().setRotation(eng::Quat::Euler(0, 90, 0));  // facing +x, its right is -z
        leader = &l.AddComponent<PlayerController>();
    }
    void TearDown() override { PlayerCharController::PlayerCharacters.clear(); }
    PlayerCharController& Member(const char* name, Vec3 at = {}) {
        auto& o = scene.Create(name);
        o.transform().setPosition(at);
        auto& m = o.AddComponent<PlayerCharController>();
        // At 0.1 s a frame this allows 100 units per step, so a member reaches its spot at once
        // and the tests can check spots without waiting for a walk.
        m.Speed = 1000;
        m.TerrainLayer = eng::LayerMask();  // no ground unless a test adds it
        return m;
    }
};

// Checks the spot arithmetic first through the static function, then the same formations through
// live members. With two, one stands half a unit ahead of the leader and one half a unit behind.
// With three, the rear pair also spreads half a unit to each side, the right one first: 3 - 0.5 =
// 2.5 in z, because right is -z.
TEST_F(Squad, MembersStandInTheFormationForTheirCountAndAFourthStopsEveryone) {
    struct Case {
        int count;
        Vec3 spots[3];
    };
    // Leader at (2, 0, 3), forward (1, 0, 0), right (0, 0, -1).
    const Case cases[] = {
        {1, {{2, 0, 3}}},
        {2, {{2.5f, 0, 3}, {1.5f, 0, 3}}},
        {3, {{2.5f, 0, 3}, {1.5f, 0, 2.5f}, {1.5f, 0, 3.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The loop stops at the count of the row, so the zero-filled spots of the shorter rows are
        // not read.
        for (int i = 0; i < c.count; ++i) {
            Vec3 spot;
            ASSERT_TRUE(
                PlayerCharController::FormationSpot(i, c.count, {2, 0, 3}, {1, 0, 0}, {0, 0, -1}, spot));
            ExpectNear(spot, c.spots[i]);
        }
    }
    Vec3 spot;
    EXPECT_FALSE(PlayerCharController::FormationSpot(0, 4, {}, {1, 0, 0}, {0, 0, -1}, spot));

    // In a scene: two members take their spots, a third and fourth stop all four where they are.
    PlayerCharController& a = Member("A");
    PlayerCharController& b = Member("B");
    scene.Step(2);
    ExpectNear(a.transform().position(), {2.5f, 0, 3});
    ExpectNear(b.transform().position(), {1.5f, 0, 3});
    // C and D start far from the leader. If four members still had spots, the speed set in Member
    // would carry them there within a step, so D staying at (-9, 0, -9) shows that it stopped.
    Member("C", {9, 0, 9});
    PlayerCharController& d = Member("D", {-9, 0, -9});
    scene.Step(2);
    ExpectNear(a.transform().position(), {2.5f, 0, 3});
    ExpectNear(d.transform().position(), {-9, 0, -9});
    // Ids count from zero in joining order, so the fourth member has 3.
    EXPECT_EQ(d.myid, 3);
    // One leaves: the other three close up into the formation of three.
    scene.engine().DestroyImmediate(&b.object());
    scene.Step(2);
    // With B gone, D is the last of three and takes the third spot of the row for three, behind
    // the leader and to its left.
    ExpectNear(d.transform().position(), {1.5f, 0, 3.5f});
}

TEST_F(Squad, TheSpotIsDroppedOntoTheGroundAndTheWalkIsLimitedBySpeed) {
    auto& ground = scene.Create("Ground");
    ground.setLayer(9);
    ground.transform().setPosition({0, -1, 0});
    ground.AddComponent<eng::BoxCollider>(Vec3{100, 2, 100});  // top at y = 0
    auto& raised = scene.Create("Raised");
    raised.setLayer(9);
    raised.transform().setPosition({2, 0.5f, 3});
    raised.AddComponent<eng::BoxCollider>(Vec3{1, 1, 1});  // top at y = 1 under the leader
    // It starts at the height of the raised top and in line with the leader, so the whole way is
    // 10 units along z: five frames at 2 units each.
    PlayerCharController& m = Member("M", {2, 1, -7});
    m.TerrainLayer = eng::LayerMask::Of(9);
    m.Speed = 20;  // 2 units a frame
    scene.Step();
    ExpectNear(m.transform().position(), {2, 1, -5});
    scene.Step();
    ExpectNear(m.transform().position(), {2, 1, -3});
    // Three more frames would be enough. The spare ones show that the member stops on the spot and
    // doesn't overshoot it. The y of 1 comes from the raised box, as the leader itself is at y =
    // 0.
    scene.Step(10);
    ExpectNear(m.transform().position(), {2, 1, 3});
}

TEST_F(Squad, WithoutALeaderAMemberStaysWhereItIs) {
    PlayerCharController& m = Member("M", {5, 0, 5});
    scene.Step();
    ExpectNear(m.transform().position(), {2, 0, 3});  // on the leader
    // Moved away by hand, because a member still following would be back on the leader after one
    // frame. Staying at (5, 0, 5) can then only mean that it no longer moves.
    m.transform().setPosition({5, 0, 5});
    scene.engine().DestroyImmediate(&leader->object());
    scene.Step(3);
    ExpectNear(m.transform().position(), {5, 0, 5});
}

// Runs the same death with and without AnimatorData, since the removal must not depend on having a
// death animation to choose.
TEST_F(Squad, DeathLeavesTheFormationPlaysTheDeathAndRemovesTheMemberEvenWithoutAnimatorData) {
    for (bool withData : {true, false}) {
        SCOPED_TRACE(withData ? "with AnimatorData" : "without AnimatorData");
        auto& o = scene.Create("M");
        o.AddComponent<eng::RigidBody>().setUseGravity(false);
        PlayerCharController& m = o.AddComponent<PlayerCharController>();
        auto data = std::make_shared<AnimatorData>();
        // Equal limits leave one possible death number, so the choice can't vary between runs.
        data->MinDeathNumber = 2;
        data->MaxDeathNumber = 2;
        if (withData) m.animatorData = data;
        scene.Step();
        // The size is 1 on the second pass too, which also shows that the member of the first pass
        // did not stay in the list.
        ASSERT_EQ(PlayerCharController::PlayerCharacters.size(), 1u);
        eng::Handle<PlayerCharController> handle = &m;
        m.Death();
        // Checked before any further step: the member leaves the formation and its body turns
        // kinematic inside Death itself, not when the object is removed later.
        EXPECT_TRUE(PlayerCharController::PlayerCharacters.empty());
        EXPECT_TRUE(m.rigidbody->isKinematic());
        // The object outlives Death by about two seconds. The handle is still set after 1.9 s and
        // empty after 2.1 s, so the check doesn't depend on the exact frame.
        scene.StepSeconds(1.9f);
        EXPECT_TRUE(handle);
        scene.StepSeconds(0.2f);
        EXPECT_FALSE(handle);
    }
}

struct Skeletal : ::testing::Test {
    eng::test::TestScene scene{0.1f};
    void SetUp() override { eng::Time::setTimeScale(1); }
};

// RunVector is the world-space direction of the last frame's move, worked out from positions and
// not from input. Turning it into the character's own space gives the direction for the legs.
TEST_F(Skeletal, TheLegsFollowTheActualMoveInTheCharactersOwnSpace) {
    auto& o = scene.Create("Character");
    o.transform().setRotation(eng::Quat::Euler(0, 90, 0));  // facing +x
    auto& c = o.AddComponent<MultiSkeletalController>();
    scene.Step();
    EXPECT_EQ(c.RunVector.sqrMagnitude(), 0);  // at the origin, where LastPos starts: standing

    o.transform().setPosition({0, 0, 1});  // moved along +z: to the character's left
    scene.Step();
    ExpectNear(c.RunVector, {0, 0, 1});
    // The character faces +x, so its right is -z and a move along +z comes out as local x = -1.
    const Vec3 local = o.transform().InverseTransformDirection(c.RunVector);
    EXPECT_NEAR(local.x, -1, 1e-4f);
    EXPECT_NEAR(local.z, 0, 1e-4f);
    // The move is 3 units long but the expected vector has length 1: the distance is dropped and
    // only the direction stays.
    o.transform().setPosition({3, 0, 1});  // along +x: straight ahead
    scene.Step();
    ExpectNear(c.RunVector, {1, 0, 0});
    // No move in this frame, so the vector falls back to zero and doesn't keep the last direction.
    scene.Step();
    EXPECT_EQ(c.RunVector.sqrMagnitude(), 0);
}

TEST_F(Skeletal, TheUpperBodyTurnsAtMostItsAngleSpeedAndVisualBonesCopyTheFunctionalOnes) {
    auto& o = scene.Create("Character");
    auto& chest = scene.Create("Chest", &o);
    auto& functional = scene.Create("Functional", &o);
    auto& visual = scene.Create("Visual", &o);
    auto& c = o.AddComponent<MultiSkeletalController>();
    c.BodyRotationPoint = &chest.transform();
    c.BodyAngleSpeed = 90;
    c.LookPoint = {10, 0, 0};  // 90 degrees to the right
    c.SkeletalBind.FunctionalBones = {&functional.transform()};
    c.SkeletalBind.VisualBones = {&visual.transform()};
    functional.transform().setLocalRotation(eng::Quat::Euler(30, 0, 0));
    scene.Step();
    // 90 degrees a second over a 0.1 s frame is 9 degrees, a tenth of the way to the look point.
    EXPECT_NEAR(eng::Quat::Angle(chest.transform().rotation(), eng::Quat::identity()), 9, 1e-2f);
    EXPECT_NEAR(eng::Quat::Angle(visual.transform().localRotation(), eng::Quat::Euler(30, 0, 0)), 0, 1e-3f);
    // Twenty more frames would allow 180 degrees, so ending at 90 shows that the turn stops at the
    // target.
    scene.StepSeconds(2);
    EXPECT_NEAR(eng::Quat::Angle(chest.transform().rotation(), eng::Quat::Euler(0, 90, 0)), 0, 1e-2f);

    // The timed feeder hands over a look object after its delay; the look point follows it.
    auto& target = scene.Create("Target");
    target.transform().setPosition({0, 0, -10});
    auto& feeder = scene.Spawn<MultiSkelet_TargetObject_timed>("Feeder");
    feeder.Target = &target;
    feeder.Multiskelet = &c;
    feeder.StartDelay = 0.45f;
    feeder.Cooldown = 1;
    // Four frames make 0.4 s, just short of the 0.45 s delay. Two more make 0.6 s, past the delay
    // but well within the 1 s cooldown.
    scene.Step(4);
    EXPECT_FALSE(c.LookObject);
    scene.Step(2);
    EXPECT_EQ(c.LookObject.get(), &target);
    ExpectNear(c.LookPoint, {0, 0, -10});
}

// Bones are matched by name below the source root: Hips has a partner there, Tail has none and
// must keep its own position.
TEST(MotionCapturer, BonesCopyTheSameNamedTransformsAndAnUnmatchedBoneStaysPut) {
    eng::test::TestScene scene{0.1f};
    auto& source = scene.Create("Source");
    auto& sHips = scene.Create("Hips", &source);
    auto& sHead = scene.Create("Head", &sHips);
    sHips.transform().setPosition({1, 2, 3});
    sHead.transform().setPosition({1, 4, 3});
    auto& rig = scene.Create("Rig");
    auto& hips = scene.Create("Hips", &rig);
    auto& tail = scene.Create("Tail", &rig);
    tail.transform().setPosition({7, 7, 7});
    auto& capturer = rig.AddComponent<MotionCapturer>();
    capturer.avatars.push_back({"source", {&hips.transform(), &tail.transform()}, &source.transform()});
    scene.Step();
    ASSERT_EQ(capturer.bones_data.size(), 1u);
    ExpectNear(hips.transform().position(), {1, 2, 3});
    ExpectNear(tail.transform().position(), {7, 7, 7});
    // The source moves again after the first copy, to show that the pose is copied frame by frame,
    // rotation included, and not just once at the start.
    sHips.transform().setRotation(eng::Quat::Euler(0, 45, 0));
    sHips.transform().setPosition({0, 1, 0});
    scene.Step();
    ExpectNear(hips.transform().position(), {0, 1, 0});
    EXPECT_NEAR(eng::Quat::Angle(hips.transform().rotation(), eng::Quat::Euler(0, 45, 0)), 0, 1e-3f);
}

}  // namespace
