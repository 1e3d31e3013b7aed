// The component lifecycle and the documented order of one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// Shared by the probes, the system and the sequences, so the entries stand in true call order. The
// tests clear it between stages so that a comparison covers one stage only; where they do not, the
// expected text repeats the earlier entries.
std::vector<std::string> g_trace;

std::string Joined() {
    std::string s;
    for (const auto& t : g_trace) s += (s.empty() ? "" : " ") + t;
    return s;
}

// Records every lifecycle call as "<tag>.<Call>".
class Probe : public Component {
public:
    Probe() = default;
    explicit Probe(std::string t) : tag(std::move(t)) {}
    std::string tag = "p";
    // Silences only the update, after-update and physics step calls; creation, enabling, first
    // frame and destruction are still recorded.
    bool traceFrames = true;

protected:
    void OnCreate() override { g_trace.push_back(tag + ".Create"); }
    void OnEnable() override { g_trace.push_back(tag + ".Enable"); }
    void OnDisable() override { g_trace.push_back(tag + ".Disable"); }
    void OnFirstFrame() override { g_trace.push_back(tag + ".First"); }
    void OnUpdate() override {
        if (traceFrames) g_trace.push_back(tag + ".Update");
    }
    void OnAfterUpdate() override {
        if (traceFrames) g_trace.push_back(tag + ".After");
    }
    void OnPhysicsStep() override {
        if (traceFrames) g_trace.push_back(tag + ".Step");
    }
    void OnDestroyed() override { g_trace.push_back(tag + ".Destroyed"); }
    void OnParentChanged() override { g_trace.push_back(tag + ".ParentChanged"); }
    void OnChildrenChanged() override { g_trace.push_back(tag + ".ChildrenChanged"); }
};

// Writes into the same trace as the components, which fixes where simulation, animation and
// rendering fall between the component calls.
class SystemProbe : public EngineSystem {
public:
    void OnFrameBegin() override { g_trace.push_back("sys.Begin"); }
    void OnPhysicsSimulate(float) override { g_trace.push_back("sys.Simulate"); }
    void OnAnimate(float, float) override { g_trace.push_back("sys.Animate"); }
    void OnRender() override { g_trace.push_back("sys.Render"); }
    void OnFrameEnd() override { g_trace.push_back("sys.End"); }
};

// Runs three endless sequences, one for each kind of wait. Each waits before it records, so the
// first entry marks when the first wait came due, not when the sequence was started.
class Waiter : public Component {
protected:
    void OnFirstFrame() override {
        StartSequence(FrameLoop());
        StartSequence(EndLoop());
        StartSequence(StepLoop());
    }
    Sequence FrameLoop() {
        for (;;) {
            co_await Wait::NextFrame();
            g_trace.push_back("seq.NextFrame");
        }
    }
    Sequence EndLoop() {
        for (;;) {
            co_await Wait::EndOfFrame();
            g_trace.push_back("seq.EndOfFrame");
        }
    }
    Sequence StepLoop() {
        for (;;) {
            co_await Wait::NextPhysicsStep();
            g_trace.push_back("seq.AfterStep");
        }
    }
};

// Spawns a probe during its update, once.
class Spawner : public Component {
public:
    bool done = false;

protected:
    void OnUpdate() override {
        if (done) return;
        done = true;
        Engine::Current().CreateObject("late").AddComponent<Probe>("late");
    }
};

// The order is a static member read from the class, and lower values run first. A plain Probe
// declares none and falls between these two.
struct Late : Probe {
    static constexpr int ExecutionOrder = 10;
};
struct Early : Probe {
    static constexpr int ExecutionOrder = -10;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    // A frame of 0.02 s is as long as one physics step, so unless a test changes the frame time,
    // each frame holds exactly one step.
    test::TestScene scene{0.02f};
};

TEST_F(LifecycleTest, OneFrameRunsInTheDocumentedOrder) {
    scene.engine().AddSystem<SystemProbe>();
    // The argument here is the object's name. The probe itself is default-constructed and keeps
    // the tag "p", which is what the trace shows.
    scene.Spawn<Probe>("a");
    scene.Spawn<Waiter>("w");
    EXPECT_EQ(Joined(), "p.Create p.Enable");  // creation runs inside AddComponent
    g_trace.clear();

    scene.Step();  // frame 1: first-frame calls, then one physics step of 0.02 s
    // The waits begun in the first-frame call: the step and end-of-frame ones come due this frame.
    EXPECT_EQ(Joined(),
              "sys.Begin p.First p.Step sys.Simulate seq.AfterStep p.Update sys.Animate p.After sys.Render "
              "seq.EndOfFrame sys.End");
    g_trace.clear();

    scene.Step();  // frame 2: the next-frame wait comes due
    EXPECT_EQ(Joined(),
              "sys.Begin p.Step sys.Simulate seq.AfterStep p.Update seq.NextFrame sys.Animate p.After "
              "sys.Render seq.EndOfFrame sys.End");
}

TEST_F(LifecycleTest, PhysicsStepsFollowScaledTime) {
    Probe& p = scene.Spawn<Probe>("a");
    p.traceFrames = false;
    class Counter : public Component {
    public:
        int steps = 0;

    protected:
        void OnPhysicsStep() override { ++steps; }
    };
    Counter& c = p.object().AddComponent<Counter>();
    scene.setFrameTime(0.05f);
    scene.Step();  // 0.05 s: two steps of 0.02, 0.01 carried
    EXPECT_EQ(c.steps, 2);
    scene.Step();  // 0.06 s accumulated: three steps
    EXPECT_EQ(c.steps, 5);
    // The scale is static state of Time, not of the scene, so it is put back to 1 once the paused
    // frames are done.
    Time::setTimeScale(0);
    scene.Step(10);
    EXPECT_EQ(c.steps, 5);  // no steps while paused
    Time::setTimeScale(1);
    // One second would be 50 steps, but only eight run: 5 + 8 = 13. The normal frame afterwards
    // adds a single step, which shows that the lost time is not caught up later.
    scene.setFrameTime(1.0f);
    scene.Step();  // a hitch: at most eight steps, the rest is dropped
    EXPECT_EQ(c.steps, 13);
    scene.setFrameTime(0.02f);
    scene.Step();
    EXPECT_EQ(c.steps, 14);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeFrameEndAndUpdatesNextFrame) {
    // The spawner is not a probe and records nothing itself, so the trace holds only the calls of
    // the component it creates.
    scene.Spawn<Spawner>("spawner");
    scene.Step();
    // Created inside the update, first frame at the late first-frame pass of the same frame.
    EXPECT_EQ(Joined(), "late.Create late.Enable late.First");
    g_trace.clear();
    scene.Step();
    EXPECT_EQ(Joined(), "late.Step late.Update late.After");
}

TEST_F(LifecycleTest, DisabledComponentsAndInactiveObjectsGetNoFrameCalls) {
    Probe& p = scene.Spawn<Probe>("a");
    scene.Step();
    g_trace.clear();

    // A whole frame passes while disabled and leaves no step or update entries. Enabling again
    // does not repeat the first-frame call.
    p.setEnabled(false);
    scene.Step();
    p.setEnabled(true);
    EXPECT_EQ(Joined(), "p.Disable p.Enable");
    g_trace.clear();

    p.object().SetActive(false);
    scene.Step();
    EXPECT_EQ(Joined(), "p.Disable");
    g_trace.clear();
    p.object().SetActive(true);
    scene.Step();
    EXPECT_EQ(Joined(), "p.Enable p.Step p.Update p.After");  // created once, started once
}

TEST_F(LifecycleTest, CreationRunsForInactiveObjectsOnlyAtFirstActivationAndEvenWhenDisabled) {
    SceneObject& o = scene.Create("sleeper");
    o.SetActive(false);
    Probe& p = o.AddComponent<Probe>();
    // Two things hold the probe back now: the inactive object delays creation, and the disabled
    // component delays enabling and the first frame. The test lifts them one at a time.
    p.setEnabled(false);
    scene.Step();
    EXPECT_EQ(Joined(), "");
    o.SetActive(true);  // creation, but no enable for a disabled component
    EXPECT_EQ(Joined(), "p.Create");
    scene.Step();
    EXPECT_EQ(Joined(), "p.Create");  // never started while disabled
    p.setEnabled(true);
    scene.Step();
    EXPECT_EQ(Joined(), "p.Create p.Enable p.First p.Step p.Update p.After");
}

TEST_F(LifecycleTest, ActivationIsSynchronousAndMayBeUndoneInsideTheEnableCall) {
    // A window whose enable call decides there is nothing to show and closes itself at once.
    class SelfClosing : public Component {
    protected:
        void OnEnable() override {
            g_trace.push_back("window.Enable");
            // Deactivation calls OnDisable before it returns, while this enable call is still
            // running, so the disable entry lands between the other two.
            object().SetActive(false);
            g_trace.push_back("window.Closed");
        }
        void OnDisable() override { g_trace.push_back("window.Disable"); }
    };
    SceneObject& window = scene.Create("window");
    window.SetActive(false);
    window.AddComponent<SelfClosing>();
    window.AddComponent<Probe>("sibling");

    window.SetActive(true);
    // The sibling's turn comes after the object went inactive again: it is not created yet.
    EXPECT_EQ(Joined(), "window.Enable window.Disable window.Closed");
    EXPECT_FALSE(window.activeInHierarchy());
    // The window closes itself again, so the same three entries repeat and the sibling is still
    // not created.
    window.SetActive(true);
    EXPECT_EQ(Joined(),
              "window.Enable window.Disable window.Closed window.Enable window.Disable window.Closed");
}

TEST_F(LifecycleTest, ExecutionOrderDecidesCreationFirstFrameAndUpdates) {
    // Spawned in the reverse of their execution order, so the expected trace cannot come from
    // spawn order. The tags are set only after creation, which has then already been recorded as
    // "p"; the trace is cleared for that reason.
    Late& late = scene.Spawn<Late>("late");
    late.tag = "late";
    // Leaves the late probe with just its first-frame entry, which is why it is missing from the
    // step and update parts below.
    late.traceFrames = false;
    Early& early = scene.Spawn<Early>("early");
    early.tag = "early";
    scene.Spawn<Probe>("mid", "mid");
    g_trace.clear();
    scene.Step();
    EXPECT_EQ(Joined(),
              "early.First mid.First late.First early.Step mid.Step early.Update mid.Update "
              "early.After mid.After");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheFrameEndAndStopsCallsAtOnce) {
    class Killer : public Component {
    public:
        // Empty during the first frame, so nothing is destroyed then. Once the victim is gone the
        // handle tests false, and the step call can go on checking it.
        Handle<SceneObject> victim;

    protected:
        void OnPhysicsStep() override {
            if (victim) {
                Destroy(victim.get());
                EXPECT_TRUE(victim);  // still there until the frame ends
            }
        }
    };
    SceneObject& parent = scene.Create("parent");
    parent.AddComponent<Probe>("parent");
    Probe& child = scene.Create("child", &parent).AddComponent<Probe>("child");
    // Spawned after both probes, so with equal execution order its step call comes last and theirs
    // have already run.
    Killer& killer = scene.Spawn<Killer>("killer");
    scene.Step();
    g_trace.clear();

    Handle<Probe> h = &child;
    killer.victim = &parent;
    // Only the parent is destroyed by name; the child goes with it. Both are disabled before
    // either gets its destroyed call, with the parent first in each round.
    scene.Step();
    // Their step calls ran before the killer's; nothing after it.
    EXPECT_EQ(Joined(),
              "parent.Step child.Step parent.Disable child.Disable parent.Destroyed child.Destroyed");
    EXPECT_FALSE(h);
    EXPECT_FALSE(killer.victim);
}

TEST_F(LifecycleTest, RemovingOneComponentKeepsTheObject) {
    Probe& a = scene.Spawn<Probe>("o");
    Probe& b = a.object().AddComponent<Probe>("b");
    scene.Step();
    g_trace.clear();
    Handle<Probe> hb = &b;
    // Asked for before the frame starts, so b gets no step or update in it, though its disable and
    // destroyed calls come only at the frame's end.
    Destroy(&b);
    scene.Step();
    EXPECT_FALSE(hb);
    EXPECT_EQ(a.object().componentCount(), 1u);
    EXPECT_EQ(Joined(), "p.Step p.Update p.After b.Disable b.Destroyed");
}

TEST_F(LifecycleTest, ReparentingNotifiesAndFollowsTheNewParentsActivity) {
    SceneObject& a = scene.Create("a");
    a.AddComponent<Probe>("a");
    SceneObject& b = scene.Create("b");
    b.SetActive(false);
    SceneObject& c = scene.Create("c");
    c.AddComponent<Probe>("c");
    // The moved object is told first, then the parent that gained it.
    c.transform().SetParent(&a.transform());
    EXPECT_EQ(Joined(), "a.Create a.Enable c.Create c.Enable c.ParentChanged a.ChildrenChanged");
    g_trace.clear();
    // The old parent hears that it lost a child. The moved object is inactive by then and gets no
    // parent-changed call, and b has no components to tell.
    c.transform().SetParent(&b.transform());  // under an inactive parent: disabled
    EXPECT_EQ(Joined(), "c.Disable a.ChildrenChanged");
    // The object's own flag stays set; only the inactive parent makes it inactive in the
    // hierarchy.
    EXPECT_FALSE(c.activeInHierarchy());
    EXPECT_TRUE(c.activeSelf());
    g_trace.clear();
    EXPECT_FALSE(b.transform().SetParent(&c.transform()));  // c is under b: refused
    EXPECT_TRUE(scene.log().Has("Cannot put 'b' under its own descendant 'c'"));
}

}  // namespace
}  // namespace eng
