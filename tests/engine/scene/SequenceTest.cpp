// Timed sequences: waits on the game's clocks, stopping, and ending with their owner.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// Records the frame on which each step of a sequence ran.
class Runner : public Component {
public:
    // Each entry reads "what@frame", so comparing the whole vector checks both the order of the
    // steps and the frame each one ran on.
    std::vector<std::string> log;
    // Set from StartSequence's result. Restarting reads it to stop itself, so it must hold the
    // running sequence before that sequence first resumes.
    SequenceHandle handle;

    void Note(const std::string& what) { log.push_back(what + "@" + std::to_string(Time::frameCount())); }

    // Takes the wait as a function pointer so that one body can run on either the scaled or the
    // real clock.
    Sequence Waits(detail::WaitAwaiter (*make)(float), float seconds, int times) {
        Note("start");
        for (int i = 0; i < times; ++i) {
            co_await make(seconds);
            Note("tick");
        }
    }
    Sequence EndOfFrameTimes(int times) {
        for (int i = 0; i < times; ++i) {
            co_await Wait::EndOfFrame();
            Note("eof");
        }
    }
    // Has no end of its own, so whatever ends it must come from outside.
    Sequence NextFrames() {
        for (;;) {
            co_await Wait::NextFrame();
            Note("frame");
        }
    }
    // The count is held by reference across waits, so the caller's int must outlive the sequence.
    // It counts the start as well as each resume.
    Sequence ZeroLoop(int& count) {
        for (;;) {
            ++count;
            co_await Wait::Seconds(0);
        }
    }
    // Stops itself and starts its successor, then carries on to its next wait.
    Sequence Restarting(int generation) {
        Note("run" + std::to_string(generation));
        co_await Wait::NextFrame();
        // Generations 0 and 1 each replace themselves; generation 2 runs to its end.
        if (generation < 2) {
            StopSequence(handle);
            // The successor runs up to its first wait inside this call, so "run1" is logged before
            // "after-stop0". That wait also ensures the handle is assigned before the successor
            // reads it.
            handle = StartSequence(Restarting(generation + 1));
            Note("after-stop" + std::to_string(generation));
        }
        // A stopped generation never gets past this wait, so only "end2" is logged.
        co_await Wait::NextFrame();
        Note("end" + std::to_string(generation));
    }
    Sequence Throws() {
        // Waiting first makes the throw happen on a resume during a frame, not inside
        // StartSequence.
        co_await Wait::NextFrame();
        throw std::runtime_error("boom");
    }
};

detail::WaitAwaiter Scaled(float s) {
    return Wait::Seconds(s);
}
detail::WaitAwaiter Real(float s) {
    return Wait::RealSeconds(s);
}

class SequenceTest : public ::testing::Test {
protected:
    // Must be declared before r, whose initialiser spawns into it.
    test::TestScene scene{0.02f};
    Runner& r = scene.Spawn<Runner>("runner");
};

TEST_F(SequenceTest, StartRunsAtOnceAndTimedWaitsResumeOnTheFrameTheTimeIsReached) {
    scene.Step();  // frame 1
    r.StartSequence(r.Waits(&Scaled, 0.1f, 2));
    EXPECT_EQ(r.log, std::vector<std::string>({"start@1"}));
    // Each wait takes five frames and the second counts from the first one's resume: 1 + 5 = 6,
    // then 6 + 5 = 11.
    scene.Step(10);
    // 0.1 s of 0.02 s frames is five frames, although five float 0.02s sum to slightly less.
    EXPECT_EQ(r.log, std::vector<std::string>({"start@1", "tick@6", "tick@11"}));
}

TEST_F(SequenceTest, ScaledWaitsStandStillAtTimeScaleZeroAndOthersRunOn) {
    int zeroCount = 0;
    r.StartSequence(r.Waits(&Scaled, 0.04f, 1));
    r.StartSequence(r.Waits(&Real, 0.04f, 1));
    r.StartSequence(r.ZeroLoop(zeroCount));
    r.StartSequence(r.EndOfFrameTimes(1));
    // Drops the two "start" entries logged at frame 0.
    r.log.clear();
    Time::setTimeScale(0);
    scene.Step(3);                                                    // frames 1-3 paused
    EXPECT_EQ(r.log, std::vector<std::string>({"eof@1", "tick@2"}));  // end of frame, then real time
    EXPECT_EQ(zeroCount, 1);  // a zero-length scaled wait stands still too
    Time::setTimeScale(1);
    // Frames 4 and 5 supply the 0.04 s the scaled wait needs, and let the zero loop pass twice,
    // from 1 to 3.
    scene.Step(2);
    EXPECT_EQ(r.log, std::vector<std::string>({"eof@1", "tick@2", "tick@5"}));
    EXPECT_EQ(zeroCount, 3);
}

TEST_F(SequenceTest, ZeroLengthWaitsYieldOncePerFrame) {
    int count = 0;
    r.StartSequence(r.ZeroLoop(count));
    EXPECT_EQ(count, 1);
    scene.Step(3);
    EXPECT_EQ(count, 4);
}

TEST_F(SequenceTest, EndOfFrameInsideTheEndOfFramePointWaitsForTheNextFrame) {
    r.StartSequence(r.EndOfFrameTimes(3));
    scene.Step(3);
    EXPECT_EQ(r.log, std::vector<std::string>({"eof@1", "eof@2", "eof@3"}));
}

TEST_F(SequenceTest, ASequenceStoppedFromInsideItselfEndsAtItsNextWait) {
    r.handle = r.StartSequence(r.Restarting(0));
    // Generation 2 starts on frame 2, resumes on 3 without restarting, and ends on 4. The fifth
    // step shows that nothing follows.
    scene.Step(5);
    EXPECT_EQ(r.log, std::vector<std::string>(
                         {"run0@0", "run1@1", "after-stop0@1", "run2@2", "after-stop1@2", "end2@4"}));
    EXPECT_FALSE(r.handle.running());
    EXPECT_EQ(r.runningSequenceCount(), 0);
}

TEST_F(SequenceTest, StoppingByHandleIsSafeAgainForFinishedAndEmptyHandles) {
    SequenceHandle h = r.StartSequence(r.NextFrames());
    scene.Step();
    EXPECT_TRUE(h.running());
    SequenceHandle copy = h;
    // Empties only the handle passed in; the copy shows that the sequence itself has stopped.
    r.StopSequence(h);
    EXPECT_TRUE(h.empty());
    EXPECT_FALSE(copy.running());
    r.StopSequence(copy);  // already stopped
    SequenceHandle none;
    r.StopSequence(none);
    scene.Step(2);
    EXPECT_EQ(r.log, std::vector<std::string>({"frame@1"}));
}

TEST_F(SequenceTest, SequencesEndWithTheirObjectButNotWithTheComponent) {
    r.StartSequence(r.NextFrames());
    r.setEnabled(false);  // disabling the component alone keeps its sequences
    scene.Step();
    EXPECT_EQ(r.log.size(), 1u);
    r.setEnabled(true);
    r.object().SetActive(false);  // deactivation ends them
    EXPECT_EQ(r.runningSequenceCount(), 0);
    r.object().SetActive(true);
    scene.Step();
    // Still one entry: activating the object again does not bring back the sequences that its
    // deactivation ended.
    EXPECT_EQ(r.log.size(), 1u);

    r.StartSequence(r.NextFrames());
    Destroy(r.object());  // ends at once, not at the frame end
    EXPECT_EQ(r.runningSequenceCount(), 0);
    EXPECT_EQ(scene.engine().sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, ASequenceWaitingAtASceneReloadNeverRuns) {
    // Static because a local class cannot use the test's automatic variables. It is reset below
    // since it keeps its value if the test runs again in one process.
    static int ran = 0;
    ran = 0;
    class Delayed : public Component {
    protected:
        void OnFirstFrame() override { StartSequence(Later()); }
        Sequence Later() {
            co_await Wait::Seconds(1.0f);
            ++ran;
        }
    };
    scene.engine().RegisterScene("Arena",
                                 [](Scene&) { Engine::Current().CreateObject("a").AddComponent<Delayed>(); });
    scene.engine().LoadSceneNow("Arena");
    scene.Step(10);
    scene.engine().LoadScene("Arena");
    // The first copy had already waited about 0.2 s, so if its sequence had survived the reload it
    // would pass 1 s here and raise ran too early.
    scene.StepSeconds(0.9f);  // the reloaded copy waits a full second of its own
    EXPECT_EQ(ran, 0);
    scene.StepSeconds(0.2f);
    EXPECT_EQ(ran, 1);
}

TEST_F(SequenceTest, ConditionWaitsAndErrors) {
    bool open = false;
    class Gate : public Component {
    public:
        bool* open = nullptr;
        int passed = 0;
        Sequence Pass() {
            co_await Wait::Until([this] { return *open; });
            ++passed;
        }
    };
    Gate& g = r.object().AddComponent<Gate>();
    // The condition dereferences this pointer, so it is set before the sequence starts.
    g.open = &open;
    g.StartSequence(g.Pass());
    Time::setTimeScale(0);  // conditions are looked at while paused too
    scene.Step(3);
    EXPECT_EQ(g.passed, 0);
    open = true;
    scene.Step();
    EXPECT_EQ(g.passed, 1);

    r.StartSequence(r.Throws());
    // The time scale is still 0, yet Wait::NextFrame resumes. The exception ends the sequence and
    // is logged with the object's name instead of leaving Step.
    scene.Step();
    EXPECT_TRUE(scene.log().Has("A timed sequence on 'runner' ended with an error: boom"));
    EXPECT_EQ(r.runningSequenceCount(), 0);
}

TEST_F(SequenceTest, NothingStartsOnAnInactiveObject) {
    r.object().SetActive(false);
    SequenceHandle h = r.StartSequence(r.NextFrames());
    EXPECT_TRUE(h.empty());
    EXPECT_TRUE(scene.log().Has("Cannot start a timed sequence on 'runner': the object is not active"));
}

}  // namespace
}  // namespace eng
