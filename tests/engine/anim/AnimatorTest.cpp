/*
 * Plays small hand-built controllers on a real scene and checks which state is current and how far
 * one bone has turned. Each state of the main controller holds the bone at its own angle, so the
 * angle tells which state, or which blend of two, is being shown. The tests set parameters, step
 * whole frames and then read the state name and the bone, so their numbers depend on the frame
 * time and the number of steps. Most use a shared rig that joins the scene, the animation system
 * and the animated object; the controller checks need no scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/scene/Time.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

using K = AnimatorParameterKind;

// A clip holding one bone at a fixed turn about +y.
ClipRef Hold(const char* name, float yawDegrees, float length = 1.0f, bool loop = true) {
    // Both keys hold the same turn, so the pose does not depend on the time within the clip.
    auto c = std::make_shared<AnimationClip>(name, length, loop);
    c->AddRotationKey("Bone", 0, Vec3{0, yawDegrees, 0});
    c->AddRotationKey("Bone", length, Vec3{0, yawDegrees, 0});
    return c;
}

// Idle (0 degrees) -> A (90) on trigger "Go"; A -> B (180) on "Go" as well, so a trigger left set
// would carry on into B.
std::shared_ptr<AnimatorController> Chain(float blend = 0.0f) {
    // State indices follow the order of adding: Idle 0, A 1, B 2. Several tests use these numbers
    // directly, and they expect Idle to be the starting state.
    auto c = std::make_shared<AnimatorController>("Chain");
    c->AddParameter("Go", K::Trigger);
    c->AddParameter("Speed", K::Float);
    c->AddParameter("Count", K::Int);
    c->AddParameter("Flag", K::Bool);
    int idle = c->AddState("Idle", Hold("Idle", 0));
    int a = c->AddState("A", Hold("A", 90));
    int b = c->AddState("B", Hold("B", 180));
    // A blend of 0 switches in the frame that takes the transition. With a longer one the first
    // frame still shows the old pose.
    c->AddTransition(idle, a).When("Go").Blend(blend);
    c->AddTransition(a, b).When("Go").Blend(blend);
    return c;
}

// One looping state turning the bone from 0 to 90 degrees about +y each second.
std::shared_ptr<AnimatorController> Spin() {
    auto c = std::make_shared<AnimatorController>("Spin");
    auto clip = std::make_shared<AnimationClip>("Spin", 1.0f, true);
    clip->AddRotationKey("Bone", 0, Vec3{0, 0, 0});
    clip->AddRotationKey("Bone", 1, Vec3{0, 90, 0});
    c->AddState("Spin", clip);
    return c;
}

// One animated object with one bone. The scene owns the objects and the three pointers merely
// refer to them, so they are valid as long as the rig lives.
struct Rig {
    test::TestScene scene;
    SceneObject* root = nullptr;
    Transform* bone = nullptr;
    Animator* anim = nullptr;

    explicit Rig(ControllerRef controller) {
        AnimationSystem::Install(scene.engine());
        root = &scene.Create("Root");
        // The name must be "Bone", the one used by the rotation keys in the clips above.
        bone = &scene.Create("Bone", root).transform();
        anim = &root->AddComponent<Animator>(std::move(controller));
    }
    // The size of the turn away from rest, between 0 and 180 degrees. It has no sign, so 90 and
    // -90 degrees read alike.
    float Yaw() const { return Quat::Angle(Quat::identity(), bone->localRotation()); }
};

TEST(Animator, TriggerIsConsumedByExactlyOneTransitionAndResetCancelsIt) {
    Rig r(Chain());
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "Idle");

    r.anim->SetTrigger("Go");
    EXPECT_TRUE(r.anim->IsTriggerSet("Go"));
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "A");
    EXPECT_FALSE(r.anim->IsTriggerSet("Go"));
    // A to B waits for the same trigger, so if the first transition had not used it up, one of
    // these frames would move on to B.
    r.scene.Step(5);
    EXPECT_EQ(r.anim->currentStateName(), "A") << "the consumed trigger must not fire A -> B";
    EXPECT_NEAR(r.Yaw(), 90.0f, 1e-3f);

    r.anim->SetTrigger("Go");
    // Set and cancelled between two frames: the animator does not get to see it, and A stays
    // current.
    r.anim->ResetTrigger("Go");
    r.scene.Step(3);
    EXPECT_EQ(r.anim->currentStateName(), "A");

    r.anim->SetTrigger("Go");
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "B");
}

TEST(Animator, TriggerStaysSetUntilATransitionCanUseIt) {
    auto c = Chain();
    // Adds a second condition to the one already there, and both must hold. The controller is
    // changed before the rig is built from it.
    c->states[0].transitions[0].When("Flag");  // Idle -> A now also needs Flag
    Rig r(c);
    r.anim->SetTrigger("Go");
    // Ten frames with the trigger set but Flag false. A transition that fails on another condition
    // must not use up the trigger.
    r.scene.Step(10);
    EXPECT_EQ(r.anim->currentStateName(), "Idle");
    EXPECT_TRUE(r.anim->IsTriggerSet("Go"));
    r.anim->SetBool("Flag", true);
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "A");
    EXPECT_FALSE(r.anim->IsTriggerSet("Go"));
}

TEST(Animator, ParametersAreFoundByNameAndKindAndUnknownNamesAreIgnoredSilently) {
    Rig r(Chain());
    r.anim->SetFloat("Speed", 2.5f);
    r.anim->SetInteger("Count", 7);
    r.anim->SetBool("Flag", true);
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(r.anim->GetInteger("Count"), 7);
    EXPECT_TRUE(r.anim->GetBool("Flag"));

    r.anim->SetFloat("Nope", 1);
    // A wrong kind is treated like an unknown name: no conversion takes place, so Speed keeps its
    // 2.5 below.
    r.anim->SetInteger("Speed", 3);  // a float parameter: not reached by the int setter
    r.anim->SetBool("Go", true);     // a trigger: not reached by the bool setter
    r.anim->SetTrigger("Flag");
    r.anim->ResetTrigger("Nope");
    r.anim->SetFloat("Nope", 1, 0.2f, 0.02f);
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Speed"), 2.5f);
    EXPECT_FALSE(r.anim->IsTriggerSet("Go"));
    // Reading an unknown name gives 0 or false instead of an error.
    EXPECT_EQ(r.anim->GetInteger("Nope"), 0);
    EXPECT_FALSE(r.anim->GetBool("Nope"));
    r.scene.Step();
    EXPECT_TRUE(r.scene.log().lines().empty());

    const auto& params = r.anim->parameters();
    // Still the four parameters declared by Chain, in the same order: setting an unknown name does
    // not add one.
    ASSERT_EQ(params.size(), 4u);
    EXPECT_EQ(params[0].name, "Go");
    EXPECT_EQ(params[0].kind, K::Trigger);
    EXPECT_EQ(params[2].kind, K::Int);
}

TEST(Animator, DampedFloatFollowsACriticallyDampedSpring) {
    Rig r(Chain());
    // The damping time sets the spring's rate as 2 / time, here about 6.67 per second.
    const float smooth = 0.3f, dt = 0.02f, omega = 2.0f / smooth;
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
        r.anim->SetFloat("Speed", 1.0f, smooth, dt);
        float v = r.anim->GetFloat("Speed");
        float t = static_cast<float>(i) * dt;
        // Closed form of a critically damped spring from rest: 1 - (1 + w t) e^(-w t).
        float exact = 1.0f - (1.0f + omega * t) * std::exp(-omega * t);
        // At t = 0.3 the product of rate and time is 2, so the exact value is 1 - 3 * e^-2, about
        // 0.594. The margin of 0.01 leaves room for stepping the spring frame by frame.
        ASSERT_NEAR(v, exact, 0.01f) << "at t = " << t;
        // The value may neither fall back nor pass its target of 1: a critically damped spring
        // does not overshoot.
        ASSERT_GE(v, last);
        ASSERT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_NEAR(last, 1.0f, 1e-3f);
    // A plain set stops the motion; a zero damping time jumps to the target.
    r.anim->SetFloat("Speed", 0.0f);
    // Target and value are both 0 here, so speed left over from the climb would show up as a value
    // other than 0.
    r.anim->SetFloat("Speed", 0.0f, smooth, dt);
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Speed"), 0.0f);
    r.anim->SetFloat("Speed", 4.0f, 0.0f, dt);
    EXPECT_FLOAT_EQ(r.anim->GetFloat("Speed"), 4.0f);
}

TEST(Animator, TransitionBlendsFromTheShownPoseOverItsDuration) {
    Rig r(Chain(0.2f));
    // Frames of 0.05 s split the 0.2 s blend into quarters.
    r.scene.setFrameTime(0.05f);
    r.scene.Step();
    r.anim->SetTrigger("Go");
    r.scene.Step();  // transition taken, blend at 0
    EXPECT_TRUE(r.anim->isInTransition());
    EXPECT_NEAR(r.Yaw(), 0.0f, 1e-3f);
    // Half of the blend gives half of the 90 degrees. One more frame makes 0.15 of 0.2 s, or 67.5.
    r.scene.Step(2);  // 0.1 of 0.2 s
    EXPECT_NEAR(r.Yaw(), 45.0f, 0.05f);
    r.scene.Step();
    EXPECT_NEAR(r.Yaw(), 67.5f, 0.05f);
    // The fourth frame after the start completes the 0.2 s, so the blend ends and A is shown
    // alone.
    r.scene.Step();
    EXPECT_FALSE(r.anim->isInTransition());
    EXPECT_NEAR(r.Yaw(), 90.0f, 1e-3f);
}

TEST(Animator, ExitTimeLeavesAfterTheClipAndAnyStateTransitionsSkipTheirOwnState) {
    auto c = Chain();
    // A shorter clip that does not loop, and no way on to B: the exit time is then the one
    // ordinary way out of A.
    c->states[1].clip = Hold("A", 90, 0.5f, false);
    c->states[1].transitions.clear();
    // The exit time is a share of the clip's length, so 1.0 means after 0.5 s here. The transition
    // has no other condition.
    c->AddTransition(1, 0).ExitTime(1.0f).Blend(0);
    c->AddParameter("Die", K::Trigger);
    c->AddAnyStateTransition(2).When("Die").Blend(0);
    Rig r(c);
    r.scene.setFrameTime(0.1f);
    r.anim->SetTrigger("Go");
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "A");
    // The frame that enters A leaves its time at 0, so four more reach 0.4 s and the fifth reaches
    // the 0.5 s at which A may be left.
    r.scene.Step(4);  // 0.4 s in A
    EXPECT_EQ(r.anim->currentStateName(), "A");
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "Idle");

    r.anim->SetTrigger("Die");
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "B");
    // B is already current, so the any-state transition into B is skipped and the trigger stays
    // set, as the last check shows.
    r.anim->SetTrigger("Die");
    r.scene.Step();
    EXPECT_EQ(r.anim->currentStateName(), "B");
    // Entering B left its time at 0 and this frame added 0.1 s. A restart would have put it back
    // to 0.
    EXPECT_NEAR(r.anim->stateTime(), 0.1f, 1e-4f) << "no restart into its own state";
    EXPECT_TRUE(r.anim->IsTriggerSet("Die"));
}

TEST(Animator, ScaledTimeStopsWhilePausedUnscaledRunsAndDisablingFreezesTheBones) {
    Rig r(Spin());
    r.scene.setFrameTime(0.1f);
    // Two frames of 0.1 s at 90 degrees per second make 18 degrees.
    r.scene.Step(2);
    EXPECT_NEAR(r.Yaw(), 18.0f, 0.05f);
    Time::setTimeScale(0);
    r.scene.Step(3);
    EXPECT_NEAR(r.Yaw(), 18.0f, 0.05f);
    // Unscaled mode runs on real frame time, so two frames add another 18 degrees although the
    // time scale is still 0.
    r.anim->updateMode = AnimatorUpdateMode::Unscaled;
    r.scene.Step(2);
    EXPECT_NEAR(r.Yaw(), 36.0f, 0.05f);
    Time::setTimeScale(1);

    r.anim->setEnabled(false);
    // If the disabled animator still wrote its pose, the clip's angle would replace these 5
    // degrees in the next frame.
    r.bone->setLocalRotation(Quat::AngleAxis(5, Vec3::up()));  // e.g. physics moving it
    r.scene.Step(3);
    EXPECT_NEAR(r.Yaw(), 5.0f, 1e-3f);
}

// A culled animator stands still while its sphere is out of the main camera's view and goes on from
// where it stopped once seen; AlwaysAnimate, and any animator when there is no main camera, never stop.
TEST(Animator, CullCompletelyStopsOutOfTheMainCamerasViewOnly) {
    Rig r(Spin());
    r.scene.setFrameTime(0.1f);
    r.anim->cullingMode = AnimatorCullingMode::CullCompletely;
    r.anim->cullingRadius = 1.0f;
    r.root->transform().setPosition({0, 0, -10});  // behind the camera-to-be
    r.scene.Step(1);
    EXPECT_NEAR(r.Yaw(), 9.0f, 0.05f);  // no main camera: nothing is culled

    SceneObject& eye = r.scene.Create("Eye");
    Camera& camera = eye.AddComponent<Camera>();  // at the origin, looking along +z
    camera.isMainCamera = true;
    ASSERT_EQ(Camera::main(), &camera);
    // Half the width of the view 10 units ahead of the camera. The field of view is the vertical
    // angle, so the aspect ratio turns half the height into half the width.
    const float edge = 10 * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad) * camera.aspect();
    r.scene.Step(2);
    EXPECT_NEAR(r.Yaw(), 9.0f, 0.05f);             // behind: culled
    r.root->transform().setPosition({40, 0, 10});  // in front but far off to the side
    r.scene.Step(2);
    EXPECT_NEAR(r.Yaw(), 9.0f, 0.05f);
    // The centre is 0.5 outside the edge, less than the radius of 1, so part of the sphere is in
    // view.
    r.root->transform().setPosition({edge + 0.5f, 0, 10});  // its sphere reaches into the view
    r.scene.Step(1);
    // Exactly one frame's 9 degrees more. Had the clip's time run on during the four culled
    // frames, the bone would be at 54.
    EXPECT_NEAR(r.Yaw(), 18.0f, 0.05f);
    r.root->transform().setPosition({0, 0, -10});
    // Back behind the camera, where the animator stood still before, but in this mode it goes on
    // turning.
    r.anim->cullingMode = AnimatorCullingMode::AlwaysAnimate;
    r.scene.Step(1);
    EXPECT_NEAR(r.Yaw(), 27.0f, 0.05f);
}

TEST(Animator, RootMotionMovesTheObjectOnlyWhenSwitchedOn) {
    auto c = std::make_shared<AnimatorController>("Slide");
    auto clip = std::make_shared<AnimationClip>("Slide", 1.0f, false);
    clip->AddRotationKey("Bone", 0, Quat::identity());
    clip->AddRootMotionKey(0, {0, 0, 0});
    clip->AddRootMotionKey(1, {0, 0, 2});
    c->AddState("Slide", clip);
    Rig r(c);
    // The clip moves 2 units along the object's own +z, and this turn makes that the world's +x.
    r.root->transform().SetPositionAndRotation({1, 0, 0}, Quat::AngleAxis(90, Vec3::up()));  // facing +x
    r.scene.setFrameTime(0.25f);
    r.scene.Step(2);
    // Half of the clip has played without moving the object. That travel is dropped, not saved up:
    // the x below ends at 2, not 3.
    EXPECT_NEAR(r.root->transform().position().x, 1.0f, 1e-5f);
    r.anim->applyRootMotion = true;
    r.scene.Step(2);  // from 0.5 s to 1 s of the clip: half of the travel, along the facing
    EXPECT_NEAR(r.root->transform().position().x, 2.0f, 1e-4f);
    r.scene.Step(3);  // the clip holds its end: no more travel
    EXPECT_NEAR(r.root->transform().position().x, 2.0f, 1e-4f);
}

TEST(Animator, PoseIsInPlaceForAfterUpdateOfTheSameFrame) {
    // Samples the animator from inside a frame. Pointers are filled in after the component is
    // added, and both callbacks act in frame 3 alone, so they are in place by then.
    struct Watcher : Component {
        Animator* anim = nullptr;
        Transform* bone = nullptr;
        std::string seen;
        void OnUpdate() override {
            // The trigger is set during the update of the same frame whose result OnAfterUpdate
            // reads, so the animator has to run between the two callbacks.
            if (Time::frameCount() == 3) anim->SetTrigger("Go");
        }
        void OnAfterUpdate() override {
            if (Time::frameCount() == 3)
                seen = std::string(anim->currentStateName()) + " " +
                       std::to_string(static_cast<int>(
                           std::lround(Quat::Angle(Quat::identity(), bone->localRotation()))));
        }
    };
    // The chain has no blend, so the full 90 degrees of A can be seen in the very frame that takes
    // the transition.
    Rig r(Chain());
    auto& w = r.root->AddComponent<Watcher>();
    w.anim = r.anim;
    w.bone = r.bone;
    r.scene.Step(4);
    EXPECT_EQ(w.seen, "A 90");
}

TEST(AnimatorController, ValidateNamesTheFirstProblem) {
    // A change that damages a good controller, and the message Validate must then give. The first
    // entry changes nothing and expects an empty string, which means valid.
    struct Case {
        std::function<void(AnimatorController&)> spoil;
        std::string message;
    } cases[] = {
        {[](AnimatorController&) {}, ""},
        {[](AnimatorController& c) { c.AddParameter("Go", K::Bool); },
         "controller 'Chain': parameter 'Go' is declared twice"},
        {[](AnimatorController& c) { c.states[0].transitions[0].When("Missing"); },
         "controller 'Chain': transition from state 'Idle' tests unknown parameter 'Missing'"},
        {[](AnimatorController& c) { c.states[0].transitions[0].When("Speed", ConditionMode::If); },
         "controller 'Chain': transition from state 'Idle' tests float parameter 'Speed' with If"},
        {[](AnimatorController& c) { c.AddAnyStateTransition(9); },
         "controller 'Chain': transition from any state goes to missing state 9"},
        {[](AnimatorController& c) { c.states[2].clip = nullptr; },
         "controller 'Chain': state 'B' has no clip"},
        {[](AnimatorController& c) { c.defaultState = 3; },
         "controller 'Chain': default state 3 does not exist"},
        {[](AnimatorController& c) {
             // A zero length is caught when the controller is validated; creating the clip and
             // assigning it to a state are accepted.
             auto clip = std::make_shared<AnimationClip>("Bad", 0.0f, false);
             c.states[1].clip = clip;
         },
         "controller 'Chain': state 'A': clip 'Bad' has a length that is not positive"},
    };
    for (const Case& k : cases) {
        // Every case spoils a new controller, so damage does not add up from one case to the next.
        auto c = Chain();
        k.spoil(*c);
        EXPECT_EQ(c->Validate(), k.message);
    }
}

TEST(Animator, TemplateCopiesKeepTheControllerAndParameterValuesButStartFresh) {
    test::TestScene scene;
    AnimationSystem::Install(scene.engine());
    ObjectTemplate tmpl("T");
    // The copies need a child with the bone's name, since the clips turn "Bone".
    tmpl.CreateObject("Bone");
    auto& a = tmpl.root().AddComponent<Animator>(Chain());
    // Set on the template's own animator, so the 4 read from a copy shows that current values are
    // carried over, not the declared defaults.
    a.SetInteger("Count", 4);
    a.applyRootMotion = true;
    SceneObject* o1 = scene.engine().Instantiate(tmpl);
    SceneObject* o2 = scene.engine().Instantiate(tmpl);
    auto* a1 = o1->GetComponent<Animator>();
    auto* a2 = o2->GetComponent<Animator>();
    // Compares the controllers themselves: the copies share one, while each keeps its own
    // parameters and state.
    EXPECT_EQ(a1->controller(), a.controller());
    EXPECT_EQ(a1->GetInteger("Count"), 4);
    EXPECT_TRUE(a1->applyRootMotion);
    // Set on the first copy alone. The second must stay in Idle with its bone at rest, which shows
    // that neither triggers nor bones are shared between copies.
    a1->SetTrigger("Go");
    scene.Step();
    EXPECT_EQ(a1->currentStateName(), "A");
    EXPECT_EQ(a2->currentStateName(), "Idle");
    EXPECT_NEAR(Quat::Angle(Quat::identity(), o1->transform().Find("Bone")->localRotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(Quat::identity(), o2->transform().Find("Bone")->localRotation()), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace eng
