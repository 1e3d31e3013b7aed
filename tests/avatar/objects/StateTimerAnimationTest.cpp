// Named states, timer sequences and the animation feeders (state animator, movement, flip-book).
#include <gtest/gtest.h>

#include "avatar/objects/MaterialOffsetAnimator.h"
#include "avatar/objects/ObjectMovementAnimator.h"
#include "avatar/objects/ObjectStateAnimator.h"
#include "avatar/objects/ObjectStateController.h"
#include "avatar/objects/ObjectTimerController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "tests/avatar/objects/ObjectTestSupport.h"
#include "tests/support/TestScene.h"

namespace {

using avatar_test::CallRecorder;
using eng::Vec3;

// The listener is spawned by a member initializer, so scene has to stay declared before rec:
// members are initialized in the order of declaration. Both exist before SetUp runs.
class StateTimerAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { avatar_test::RegisterTypes(); }
    eng::test::TestScene scene;
    CallRecorder& rec = scene.Spawn<CallRecorder>("Listener");
};

TEST_F(StateTimerAnimationTest, StatesStepWithWrapAroundAndAnnounceOnlyChanges) {
    auto& sc = scene.Spawn<ObjectStateController>("Switch");
    // Off, Low and High get the indices 0, 1 and 2, each with an empty OnSelect event that is
    // wired below.
    for (const char* n : {"Off", "Low", "High"}) sc.States.push_back({n, {}});
    avatar_test::Wire(sc.OnBeforeStateChange, rec, "Ping");
    for (auto& s : sc.States) avatar_test::Wire(s.OnSelect, rec, "Pong");
    // The probe's result is added in brackets to each record, so the log shows which state was
    // current at the moment of the call. Ping[Off] followed by Pong[High] means the first event
    // still sees the old state and OnSelect already sees the new one.
    rec.probe = [&sc] { return sc.StateName(); };

    sc.setStateIndex(7);  // clamped to the last
    EXPECT_EQ(sc.stateIndex, 2);
    EXPECT_EQ(rec.calls, "Ping[Off] Pong[High] ");
    rec.calls.clear();
    sc.setStateIndex(2);  // the current one: nothing
    EXPECT_EQ(rec.calls, "");
    // From the last index 2 the step forward wraps to 0, and the step back from 0 wraps to 2.
    // Setting an index directly clamps instead, as the 7 above does.
    sc.SelectNext();
    EXPECT_EQ(sc.stateIndex, 0);
    sc.SelectPrevious();
    EXPECT_EQ(sc.stateIndex, 2);
    sc.setStateName("Low");
    EXPECT_EQ(sc.stateIndex, 1);
    sc.setStateName("Turbo");  // unknown: nothing changes
    EXPECT_EQ(sc.stateIndex, 1);
}

TEST_F(StateTimerAnimationTest, TimerRunsItsSectionsOnceThenRestsAndRestartsFromTheFirst) {
    auto& timer = scene.Spawn<ObjectTimerController>("Trap");
    // Waits of 1, 0 and 2 seconds, so one full run takes about 3 s. The section without a wait
    // elapses in the same frame as the one before it.
    timer.Sequence = {{"Arm", 1, {}}, {"Fire", 0, {}}, {"Rest", 2, {}}};
    avatar_test::Wire(timer.Sequence[0].OnTimeElapsed, rec, "Ping");
    avatar_test::Wire(timer.Sequence[1].OnTimeElapsed, rec, "Pong");
    avatar_test::Wire(timer.Sequence[2].OnTimeElapsed, rec, "Ping");
    avatar_test::Wire(timer.OnReset, rec, "Pong");
    // Records carry the frame number, so the expected strings below depend on the number of frames
    // stepped so far.
    rec.probe = [] { return std::to_string(eng::Time::frameCount()); };
    EXPECT_FLOAT_EQ(timer.NormalizedTime(), 0.0f);  // at rest

    timer.StartTimer();
    scene.Step(10);
    // Ten frames of 0.02 s use up 0.2 of the first section's 1 s. The value is the share still
    // left, 0.8, and it is 0 when the timer rests.
    EXPECT_NEAR(timer.NormalizedTime(), 0.8f, 1e-4f);
    // A restart here would move the first record from frame 51 to about frame 61.
    timer.StartTimer();  // running: ignored
    // 3.2 s is 160 more frames, which makes 170 in all, or 3.4 s: enough for the 3 s sequence and
    // its reset.
    scene.StepSeconds(3.2f);
    // The first two fire in one frame after about 1 s (float steps leave a sliver for one more
    // frame); the third about 2 s later, then the reset.
    EXPECT_EQ(rec.calls, "Ping[51] Pong[51] Ping[152] Pong[152] ");
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.CurrentSection(), 0);

    rec.calls.clear();
    timer.StartTimer();
    scene.Step(20);
    // Twenty frames after frame 170 is frame 190, 0.4 s into a section of 1 s. OnReset is wired to
    // Pong, so the single record is the reset itself.
    timer.ResetTimer();
    EXPECT_EQ(rec.calls, "Pong[190] ");  // only the reset: the first section had not elapsed
    EXPECT_FLOAT_EQ(timer.Timer(), 0.0f);
}

TEST_F(StateTimerAnimationTest, ATimerWithoutWaitsWiredToRestartItselfRepeatsOnceAFrame) {
    auto& timer = scene.Spawn<ObjectTimerController>("Blinker");
    // A negative wait behaves like zero: both sections elapse without using up any time.
    timer.Sequence = {{"Now", 0, {}}, {"AgainNow", -1, {}}};
    avatar_test::Wire(timer.Sequence[0].OnTimeElapsed, rec, "Ping");
    avatar_test::Wire(timer.OnReset, timer, "StartTimer");
    timer.StartTimer();  // would recurse without end if the reset came at once
    scene.Step(3);
    // Four records for one start and three frames: the first section elapses as soon as the timer
    // starts, and each later frame brings the delayed reset, which starts the timer again.
    EXPECT_EQ(rec.calls, "Ping Ping Ping Ping ");
}

TEST_F(StateTimerAnimationTest, FlipBookStepsTheOffsetOnRealTimeWhilePaused) {
    scene.setFrameTime(0.05f);
    eng::SceneObject& o = scene.Create("Water");
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.setSharedMaterials({std::make_shared<eng::Material>("Water")});
    // Paused before the animator is added, so scaled time stands still for the whole run and the
    // steps seen below come from real time.
    eng::Time::setTimeScale(0);
    auto& flip = o.AddComponent<MaterialOffsetAnimator>();  // 5 frames on Y, 0.1 s each
    std::vector<float> seen;
    for (int i = 0; i < 12; ++i) {
        // Sampled before stepping, so the first entry is the starting offset. Two frames of 0.05 s
        // then make up the 0.1 s of one flip-book frame.
        seen.push_back(r.materials()[0]->GetTextureOffset(eng::Material::kMainTex).y);
        scene.Step(2);
    }
    // Five frames move the offset by 1/5 each: 0 to 0.8, then back to 0. Twelve samples pass the
    // wrap twice.
    const std::vector<float> want{0, 0.2f, 0.4f, 0.6f, 0.8f, 0, 0.2f, 0.4f, 0.6f, 0.8f, 0, 0.2f};
    ASSERT_EQ(seen.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-5f) << i;

    flip.setEnabled(false);
    const int stopped = flip.currentFrame;
    scene.Step(10);
    EXPECT_EQ(flip.currentFrame, stopped);
}

TEST_F(StateTimerAnimationTest, StateAnimatorEasesFloatsAndSetsTheRestOfTheNamedState) {
    auto controller = std::make_shared<eng::AnimatorController>("Door");
    controller->AddParameter("Open", eng::AnimatorParameterKind::Float);
    controller->AddParameter("Locked", eng::AnimatorParameterKind::Bool);
    controller->AddParameter("Mode", eng::AnimatorParameterKind::Int);
    eng::SceneObject& door = scene.Create("Door");
    auto& animator = door.AddComponent<eng::Animator>(controller);
    eng::ObjectTemplate tmpl("Door");
    // The states are set up on a template component and reach the running object through
    // Instantiate, so the test also depends on them being copied with it.
    auto& proto = tmpl.root().AddComponent<ObjectStateAnimator>();
    ObjectStateAnimator::State open;
    open.name = "Opened";
    FloatParameter f;
    // This must match the animator parameter's name. The state itself is called "Opened", a
    // separate name used for the lookup.
    f.name = "Open";
    f.Value = 1;
    f.Lerp = 0.5f;
    open.Floats.push_back(f);
    IntParameter mode;
    mode.name = "Mode";
    mode.Value = 3;
    open.Integers.push_back(mode);
    proto.States.push_back(open);
    BoolParameter locked;
    locked.name = "Locked";
    locked.Value = true;
    proto.Default.Booleans.push_back(locked);
    (void)door;

    eng::SceneObject* copy = scene.engine().Instantiate(tmpl);
    copy->AddComponent<eng::Animator>(controller);
    auto& sa = *copy->GetComponent<ObjectStateAnimator>();
    // The copy gets its Animator after it is instantiated, so the link is set by hand before the
    // first frame.
    sa.animator = copy->GetComponent<eng::Animator>();
    scene.Step();
    EXPECT_TRUE(sa.animator->GetBool("Locked"));  // empty ActiveState: the default state
    sa.setActiveState("Opened");
    scene.Step(2);
    // With a Lerp of 0.5 each frame covers half of what is left: 0 to 0.5, then 0.5 to 0.75. The
    // integer beside it is set at once, without easing.
    EXPECT_FLOAT_EQ(sa.animator->GetFloat("Open"), 0.75f);  // half the way, twice
    EXPECT_EQ(sa.animator->GetInteger("Mode"), 3);
    sa.setActiveState("Nowhere");
    // Cleared by hand first, so the true read after the step must have been written again. An
    // unknown state name therefore falls back to the default state.
    sa.animator->SetBool("Locked", false);
    scene.Step();
    EXPECT_TRUE(sa.animator->GetBool("Locked"));
    (void)animator;
}

TEST_F(StateTimerAnimationTest, MovementCountsOnlyTheRootsOwnMotionOnAMovingParent) {
    auto controller = std::make_shared<eng::AnimatorController>("Walker");
    for (const char* p : {"DX", "DY", "DZ", "MovementDamp"})
        controller->AddParameter(p, eng::AnimatorParameterKind::Float);
    eng::SceneObject& platform = scene.Create("Platform");
    eng::SceneObject& walker = scene.Create("Walker", &platform);
    walker.AddComponent<eng::Animator>(controller);
    auto& feeder = walker.AddComponent<ObjectMovementAnimator>();
    feeder.RootTransform = &walker.transform();
    // One frame at rest before any movement, so the feeder starts from a settled pose.
    scene.Step();
    for (int i = 0; i < 10; ++i) {
        platform.transform().Translate({1, 0, 0}, eng::Space::World);    // carried sideways, fast
        // 0.04 units per frame of 0.02 s gives the 2 m/s expected below.
        walker.transform().Translate({0, 0, 0.04f}, eng::Space::World);  // walking forward, 2 m/s
        scene.Step();
    }
    // The platform carries the walker 1 unit per frame, or 50 m/s in the world. None of it may
    // show up here, because the velocity counts movement relative to the parent.
    EXPECT_NEAR(feeder.velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(feeder.velocity.z, 2.0f, 1e-3f);
    // Undamped (damping time 0): the parameters take the local velocity.
    EXPECT_NEAR(walker.GetComponent<eng::Animator>()->GetFloat("DZ"), 2.0f, 1e-2f);
}

}  // namespace
