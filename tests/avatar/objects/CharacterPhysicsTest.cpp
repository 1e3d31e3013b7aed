// The physics character, the ragdoll that follows or falls, cutting parts off through the
// dismemberment component, and the gravity example.
#include <gtest/gtest.h>

#include "avatar/input/AvatarOverallInput.h"
#include "avatar/objects/CharacterBasicController.h"
#include "avatar/objects/CharacterGravityPhysicsExample.h"
#include "avatar/objects/CharacterRagdollPhysics.h"
#include "avatar/objects/CollisionDismembermentPhysics.h"
#include "avatar/objects/JointDismemberPhysics.h"
#include "engine/anim/Dismemberment.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Time.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

using eng::Vec3;

constexpr int kIgnoreRaycast = eng::PhysicsWorld::kIgnoreRaycastLayer;

// Each test gets a scene of its own, because gtest builds a new fixture object per test. Setup
// registers the types before a test body adds avatar components.
class CharacterPhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { avatar_test::RegisterTypes(); }
    // The time scale is set through a static call and outlives the scene, so a test that slows
    // time has to hand normal speed back. gtest runs this even after a failed assertion.
    void TearDown() override { eng::Time::setTimeScale(1); }

    // The box is 1 high and centred at y = -0.5, so its top face lies at -0.5 + 0.5 = 0, the
    // height at which walkers are created.
    eng::SceneObject& Floor() {
        eng::SceneObject& floor = scene.Create("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.AddComponent<eng::BoxCollider>(Vec3(40, 1, 40));
        return floor;
    }

    eng::test::TestScene scene;
};

// A walker standing on the floor (feet at its position), its own collider out of the ground probe.
struct Walker {
    // Plain pointers into the scene, which owns the objects; they own nothing and must not be used
    // once the walker or its scene is gone.
    eng::SceneObject* object;
    AvatarOverallInput* input;
    CharacterBasicController* controller;
    eng::RigidBody* body;
};

Walker MakeWalker(eng::test::TestScene& scene) {
    eng::SceneObject& o = scene.Create("Walker");
    o.setLayer(kIgnoreRaycast);
    auto& input = o.AddComponent<AvatarOverallInput>();
    input.Inputs.push_back({"Movement"});
    // back() is still the Movement entry here. Set after the next push, this would turn Jump into
    // the direction input.
    input.Inputs.back().value->Type = AvatarOverallInput::VirtualInputComponent::InputType::Direction;
    input.Inputs.push_back({"Jump"});
    // One unit high with its centre at 0.5, the collider spans y = 0 to 1, which puts the feet at
    // the object's position.
    o.AddComponent<eng::BoxCollider>(Vec3(0.5f, 1, 0.5f)).setCenter({0, 0.5f, 0});
    auto& body = o.AddComponent<eng::RigidBody>();
    // Contacts cannot tip or spin the body, so the heading the test reads comes from the
    // controller.
    body.setConstraints(eng::kFreezeRotation);
    auto& c = o.AddComponent<CharacterBasicController>();
    return {&o, &input, &c, &body};
}

// Four calls hold two real changes, false to true and true to false; the repeated values must call
// nobody. One landing also shows that a new controller starts off the ground.
TEST_F(CharacterPhysicsTest, GroundedChangesAreToldOnceEach) {
    auto& c = scene.Spawn<CharacterBasicController>("C");
    int lands = 0, takeoffs = 0;
    c.OnLand.Add([&] { ++lands; });
    c.OnAirborne.Add([&] { ++takeoffs; });
    c.setIsGrounded(true);
    c.setIsGrounded(true);
    c.setIsGrounded(false);
    c.setIsGrounded(false);
    EXPECT_EQ(lands, 1);
    EXPECT_EQ(takeoffs, 1);
}

TEST_F(CharacterPhysicsTest, WalksAlongTheViewsYawAndRejumpsOnEveryGroundedStepWhileJumpIsHeld) {
    Floor();
    Walker w = MakeWalker(scene);
    // A yaw of 90 turns forward from +z to +x, so the input (0, 1), straight ahead, should move
    // the walker along +x with no z part.
    w.input->LookRotation = eng::Quat::Euler(30, 90, 0);  // pitch is ignored
    w.input->inputs().Find("Movement")->Direction = {0, 1};
    scene.Step(10);
    EXPECT_TRUE(w.controller->IsGrounded());
    EXPECT_NEAR(w.object->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NEAR(w.body->velocity().x, 2.0f, 0.1f);  // forward is +x after the turn (less the step's friction)
    EXPECT_NEAR(w.body->velocity().z, 0.0f, 1e-3f);

    // A jump too weak to leave the probe's reach: held, each grounded step sets the upward speed
    // again (a single jump would lose speed to gravity step by step).
    w.controller->JumpPower = 1;
    w.input->inputs().Find("Jump")->setIsPressed(true);
    // The speed left after one step of gravity. With a step of 0.02 s that is 1 - 0.1962 = 0.8038.
    // A single jump would fall on to about 0.61 and 0.41 in the next two steps, far outside the
    // 0.02 tolerance, so the loop tells the two apart.
    const float afterStep = 1 - 9.81f * eng::Time::fixedDeltaTime();
    for (int i = 0; i < 3; ++i) {
        scene.Step();
        EXPECT_NEAR(w.body->velocity().y, afterStep, 0.02f) << "step " << i;
    }
    // A real jump leaves the ground.
    w.controller->JumpPower = 5;
    int takeoffs = 0;
    w.controller->OnAirborne.Add([&] { ++takeoffs; });
    scene.Step(5);
    EXPECT_FALSE(w.controller->IsGrounded());
    EXPECT_EQ(takeoffs, 1);
}

// An animated arm and a ragdoll template of the same bones (and one extra ragdoll bone) under an
// avatar whose body moves at 5 units per second.
class RagdollTest : public CharacterPhysicsTest {
protected:
    // Builds two bone chains with the same names, one animated under the avatar and one as a
    // template. The ragdoll component's fields are filled in last, while its object is still
    // inactive, because it reads them when Build() activates it.
    void SetUp() override {
        CharacterPhysicsTest::SetUp();
        // These tests have no floor, so with gravity the avatar would fall and carry the skeleton
        // below it along.
        avatarBody.setUseGravity(false);
        skeleton = &scene.Create("Hips", &avatar);
        eng::SceneObject* at = skeleton;
        for (const char* bone : {"UpperArm", "Forearm", "Hand"}) {
            at = &scene.Create(bone, at);
            // Each bone sits one unit along x from its parent, so the hand is 3 units from the
            // hips. The template's bones get no offsets, which means a ragdoll hand found at the
            // animated hand's place was put there by the following.
            at->transform().setLocalPosition({1, 0, 0});
        }
        auto tmpl = std::make_shared<eng::ObjectTemplate>("Ragdoll");
        // The hips are a child of the template's root rather than the root itself, which is why
        // RagdollRootBonePath names them and Bone() starts by looking them up below the instance.
        eng::SceneObject* parent = &tmpl->CreateObject("Hips");
        AddBone(*parent);
        for (const char* bone : {"UpperArm", "Forearm", "Hand", "Tail"}) {
            parent = &tmpl->CreateObject(bone, parent);
            AddBone(*parent);
        }
        ragdoll = &holder.AddComponent<CharacterRagdollPhysics>();
        ragdoll->RagdollPrefab = tmpl;
        ragdoll->RagdollRootBonePath = "Hips";
        ragdoll->AnimatorRootBone = &skeleton->transform();
    }
    // Gives a bone the collider and body that the tests read through its link. Gravity is off so
    // that a released bone, or the unlinked tail, gains no speed of its own.
    static void AddBone(eng::SceneObject& o) {
        o.AddComponent<eng::BoxCollider>(Vec3(0.2f, 0.2f, 0.2f));
        o.AddComponent<eng::RigidBody>().setUseGravity(false);
    }
    // The ragdoll component is created (and builds its ragdoll) once its object is activated.
    void Build() {
        holderParent.SetActive(true);
        scene.Step();
    }
    // Walks down the chain, testing a bone's name before stepping to its child. For "Forearm" it
    // passes Hips and UpperArm and returns on the third pass; the tail is reached by the last step
    // and returned after the loop. Call it after Build(), with a name from the chain; a missing
    // link gives null.
    eng::Transform* Bone(const char* name) const {
        eng::Transform* t = ragdoll->ragdollInstance->transform().FindChild("Hips");
        for (const char* next : {"UpperArm", "Forearm", "Hand", "Tail"}) {
            if (!t || t->object().name() == name) return t;
            t = t->FindChild(next);
        }
        return t;
    }

    // Members are initialised in the order they are declared, so the avatar has to come before the
    // components and children built from it.
    eng::SceneObject& avatar = scene.Create("Avatar");
    AvatarOverallInput& avatarInput = avatar.AddComponent<AvatarOverallInput>();
    eng::RigidBody& avatarBody = avatar.AddComponent<eng::RigidBody>();
    eng::SceneObject* skeleton = nullptr;
    eng::SceneObject& holderParent = [this]() -> eng::SceneObject& {
        eng::SceneObject& p = scene.Create("Visuals", &avatar);
        // Switched off before the holder below is created under it; otherwise the ragdoll
        // component could start before SetUp has given it a prefab and bones.
        p.SetActive(false);
        return p;
    }();
    eng::SceneObject& holder = scene.Create("Body", &holderParent);
    CharacterRagdollPhysics* ragdoll = nullptr;
};

TEST_F(RagdollTest, FollowsTheAnimationWhileEnabledAndFallsWithTheAvatarsVelocityWhileDisabled) {
    Build();
    ASSERT_TRUE(ragdoll->ragdollInstance);
    // SetUp assigns no root body, so the component must have found the avatar's by itself.
    EXPECT_EQ(ragdoll->RootRigidbody.get(), &avatarBody);
    ASSERT_EQ(ragdoll->links.size(), 4u);  // the tail has no animated namesake
    const eng::Transform* tail = Bone("Tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_FALSE(tail->object().GetComponent<eng::RigidBody>()->isKinematic());
    EXPECT_TRUE(tail->object().GetComponent<eng::BoxCollider>()->enabled());
    // While following, a linked bone is moved by the animation: its body is kinematic and its
    // collider is off. Disabling the component below must turn both around.
    for (const auto& link : ragdoll->links) {
        EXPECT_TRUE(link.rigidbody->isKinematic());
        EXPECT_FALSE(link.collider->enabled());
    }
    // The hips move to (3, 4, 5), which puts the animated hand at (6, 4, 5). The ragdoll's hand
    // must match it exactly after one step.
    skeleton->transform().setPosition({3, 4, 5});
    scene.Step();
    EXPECT_EQ(Bone("Hand")->position(), skeleton->transform().Find("UpperArm/Forearm/Hand")->position());

    avatarBody.setVelocity({5, 0, 0});
    scene.Step();
    // No step runs between the switch and the checks, so the release and the handing over of the
    // avatar's velocity must happen inside the call. Enabling again is just as immediate.
    ragdoll->setEnabled(false);
    for (const auto& link : ragdoll->links) {
        EXPECT_FALSE(link.rigidbody->isKinematic());
        EXPECT_TRUE(link.collider->enabled());
        EXPECT_NEAR(link.rigidbody->velocity().x, 5.0f, 1e-3f);
    }
    ragdoll->setEnabled(true);
    EXPECT_TRUE(ragdoll->links[0].rigidbody->isKinematic());
}

// Links are ordered from the hips outward. Cutting at the forearm must drop its link and the
// hand's below it, leaving indices 0 and 1 in place.
TEST_F(RagdollTest, DetachingAForearmReleasesItAndTheHandWhileTheUpperArmKeepsFollowing) {
    Build();
    ASSERT_EQ(ragdoll->links.size(), 4u);
    eng::Transform* forearm = Bone("Forearm");
    ragdoll->DetachCollider(*forearm->object().GetComponent<eng::BoxCollider>());
    ASSERT_EQ(ragdoll->links.size(), 2u);
    EXPECT_EQ(ragdoll->links[0].RagdollBone->object().name(), "Hips");
    EXPECT_EQ(ragdoll->links[1].RagdollBone->object().name(), "UpperArm");
    for (const char* name : {"Forearm", "Hand"}) {
        const eng::SceneObject& o = Bone(name)->object();
        EXPECT_FALSE(o.GetComponent<eng::RigidBody>()->isKinematic()) << name;
        EXPECT_TRUE(o.GetComponent<eng::BoxCollider>()->enabled()) << name;
    }
    EXPECT_TRUE(Bone("UpperArm")->object().GetComponent<eng::RigidBody>()->isKinematic());

    // ResetRagdoll makes a new ragdoll with every link again.
    const eng::SceneObject* old = ragdoll->ragdollInstance.get();
    ragdoll->ResetRagdoll();
    EXPECT_NE(ragdoll->ragdollInstance.get(), old);
    EXPECT_EQ(ragdoll->links.size(), 4u);
    scene.Step();
    // Index 3 is the hand, released in the old ragdoll and held to the animation again in the new
    // one.
    EXPECT_TRUE(ragdoll->links[3].rigidbody->isKinematic());
}

// Two limbs held to a torso by fixed joints, cut through a dismemberment component on the root.
class DismemberTest : public CharacterPhysicsTest {
protected:
    // Creates the limb beside the torso under the root, not below it, so the joint holds it and
    // not the hierarchy. The fragment entry ties the limb's name to its transform and lets the
    // shared dismemberment component cut it.
    eng::SceneObject& Limb(const char* name, const Vec3& at, float mass = 1) {
        eng::SceneObject& o = scene.Create(name, &root);
        o.transform().setPosition(at);
        o.AddComponent<eng::BoxCollider>(Vec3(0.2f, 0.2f, 0.2f));
        auto& body = o.AddComponent<eng::RigidBody>();
        body.setMass(mass);
        auto& joint = o.AddComponent<eng::FixedJoint>();
        joint.setConnectedBody(&torsoBody);
        o.AddComponent<JointDismemberPhysics>();
        cuts.fragments.push_back({name, &o.transform()});
        return o;
    }
    // A contact record with just the touched collider filled in, which is what the cutter is
    // handed here; the other fields keep their defaults.
    static CollisionData Touch(eng::SceneObject& o) {
        CollisionData d;
        d.OtherCollider = o.GetComponent<eng::BoxCollider>();
        return d;
    }

    eng::SceneObject& root = scene.Create("Enemy");
    eng::Dismemberment& cuts = root.AddComponent<eng::Dismemberment>();
    eng::SceneObject& torso = scene.Create("Torso", &root);
    eng::RigidBody& torsoBody = [this]() -> eng::RigidBody& {
        torso.AddComponent<eng::BoxCollider>(Vec3(1, 1, 1));
        auto& b = torso.AddComponent<eng::RigidBody>();
        // A kinematic torso stays put however hard the limbs pull on their joints.
        b.setKinematic(true);
        return b;
    }();
    CollisionDismembermentPhysics& cutter = scene.Spawn<CollisionDismembermentPhysics>("Blade");
};

TEST_F(DismemberTest, CuttingTwoLimbsOneAfterTheOtherReleasesBothJoints) {
    eng::SceneObject& left = Limb("LeftArm", {-1, 0, 0});
    eng::SceneObject& right = Limb("RightArm", {1, 0, 0});
    scene.Step(2);
    cutter.Dismember(Touch(left));
    // The part is disabled at once, but the joint goes when the cut completes in a later step,
    // hence the wait of up to 60 steps below.
    EXPECT_FALSE(left.GetComponent<JointDismemberPhysics>()->enabled());
    EXPECT_TRUE(scene.StepUntil([&] { return !left.GetComponent<eng::FixedJoint>(); }, 60));
    EXPECT_EQ(left.GetComponent<JointDismemberPhysics>(), nullptr);
    // Both limbs hear of cuts through the same component, so a part must react to its own fragment
    // and ignore the others.
    EXPECT_NE(right.GetComponent<eng::FixedJoint>(), nullptr);  // the other limb's cut is its own

    cutter.Dismember(Touch(right));
    EXPECT_TRUE(scene.StepUntil([&] { return !right.GetComponent<eng::FixedJoint>(); }, 60));
    EXPECT_EQ(right.GetComponent<JointDismemberPhysics>(), nullptr);
    EXPECT_EQ(cuts.OnCutCompleted.size(), 0u);  // nobody is left listening

    // A collider without a dismemberable joint is left alone.
    cutter.Dismember(Touch(torso));
    EXPECT_TRUE(torsoBody.isKinematic());
}

// At normal speed 490 N holds and 1470 N breaks; at half speed 1470 N holds and 2450 N breaks. The
// same 150 kg limb therefore gives both results, which shows the limit rising as time slows.
TEST_F(DismemberTest, BreakLimitsScaleWithTheTimeScale) {
    // A hanging limb pulls on its joint with its weight: 150 kg is about 1470 N, 250 kg about 2450 N.
    struct Case {
        float timeScale, mass;
        bool cut;
    };
    for (const Case c :
         {Case{1, 150, true}, Case{0.5f, 150, false}, Case{0.5f, 250, true}, Case{1, 50, false}}) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << ", mass " << c.mass);
        // A scene per case keeps a cut limb or broken joint from reaching the next case.
        eng::test::TestScene s;
        eng::SceneObject& r = s.Create("Enemy");
        auto& d = r.AddComponent<eng::Dismemberment>();
        eng::SceneObject& t = s.Create("Torso", &r);
        t.AddComponent<eng::BoxCollider>(Vec3(1, 1, 1));
        auto& tb = t.AddComponent<eng::RigidBody>();
        tb.setKinematic(true);
        eng::SceneObject& limb = s.Create("Leg", &r);
        limb.transform().setPosition({0, -1, 0});
        limb.AddComponent<eng::BoxCollider>(Vec3(0.2f, 0.2f, 0.2f));
        limb.AddComponent<eng::RigidBody>().setMass(c.mass);
        limb.AddComponent<eng::FixedJoint>().setConnectedBody(&tb);
        // A handle, because a cut removes the component while the scene steps; a plain pointer
        // would then dangle in the last check.
        eng::Handle<JointDismemberPhysics> part = &limb.AddComponent<JointDismemberPhysics>();
        d.fragments.push_back({"Leg", &limb.transform()});
        eng::Time::setTimeScale(c.timeScale);
        s.Step(30);
        EXPECT_EQ(d.IsCut("Leg"), c.cut);
        EXPECT_EQ(part && part->enabled(), !c.cut);  // a cut part is disabled, then removed
    }
}

TEST_F(CharacterPhysicsTest, GravityExampleTurnsTheFeetTowardTheForceAndHoldsStillWithoutOne) {
    eng::SceneObject& o = scene.Create("Astronaut");
    o.AddComponent<eng::RigidBody>().setUseGravity(false);
    auto& force = o.AddComponent<eng::ConstantForce>();
    auto& g = o.AddComponent<CharacterGravityPhysicsExample>();
    // With a single entry the pick is the same at each change, so the test does not depend on
    // which direction is chosen.
    g.GDirections = {{1000, 0, 0}};
    scene.Step(60);
    EXPECT_EQ(force.force, Vec3(1000, 0, 0));
    EXPECT_NEAR(o.transform().up().x, -1.0f, 1e-2f);  // feet toward +x

    g.GDirections = {{0, 0, 0}};
    // The new list is read at the next change, not at once. At 0.02 s a step, the 60 steps above
    // took 1.2 s, and 2 s more make 3.2, just past the three-second mark.
    scene.StepSeconds(2.0f);  // past the next change, three seconds after the first
    EXPECT_TRUE(g.IgnoreGravity());
    const eng::Quat held = o.transform().rotation();
    scene.Step(10);
    // Compared exactly: with no force there is no direction to turn to, and even a small drift
    // would fail.
    EXPECT_EQ(o.transform().rotation(), held);
}

}  // namespace
