// Timed sequences: C++20 coroutines owned by a component and resumed by the engine.
//
//   Sequence Blink() {
//       for (;;) {
//           Toggle();
//           co_await Wait::Seconds(0.5f);   // scaled game time: stands still at time scale 0
//       }
//   }
//   handle_ = StartSequence(Blink());
//
// Waits: Wait::Seconds (scaled), Wait::RealSeconds (unscaled), Wait::NextFrame, Wait::EndOfFrame,
// Wait::NextPhysicsStep, Wait::Until(condition). Every wait yields: none completes in the frame it
// began, so a loop waiting zero seconds resumes once per frame and cannot hang the game. Timed waits
// resume on the first frame on which the time accumulated since the wait began reaches the length
// (within 1e-6 s, so that sums of float frame times land where a designer expects). Scaled waits,
// including zero-length ones, stand still while the time scale is 0; real-time, next-frame,
// end-of-frame and condition waits run on. Physics-step waits resume after the next physics step,
// so they stand still while no steps run.
//
// A sequence is a member coroutine of its component as a rule; it must not outlive what it captures.
// An exception escaping a sequence ends that sequence with one error line in the log.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng {

class Component;
class SequenceScheduler;

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, PhysicsStep, Until };

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        SequenceScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();  // never started
    }

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Sequence(Handle h) : h_(h) {}
    Handle h_;
};

// Names a started sequence; reads as finished once it has ended or been stopped.
struct SequenceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool empty() const { return generation == 0; }
    bool running() const;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    float seconds = 0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};
}  // namespace detail

namespace Wait {
inline detail::WaitAwaiter Seconds(float s) {
    return {WaitKind::ScaledSeconds, s, {}};
}
inline detail::WaitAwaiter RealSeconds(float s) {
    return {WaitKind::RealSeconds, s, {}};
}
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
inline detail::WaitAwaiter EndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
inline detail::WaitAwaiter NextPhysicsStep() {
    return {WaitKind::PhysicsStep, 0, {}};
}
// Checked once per frame after the per-frame calls, also while the time scale is 0.
inline detail::WaitAwaiter Until(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}
}  // namespace Wait

// Keeps every running sequence and resumes them at the frame's fixed points.
class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();

    SequenceHandle Start(Component& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOf(Component& owner);
    bool IsRunning(SequenceHandle handle) const;
    size_t runningCount() const { return live_; }

    // Frame points (called by the engine). BeginFrame stamps waits begun from now on.
    void BeginFrame(uint64_t frame) { currentFrame_ = frame; }
    void ResumeFrameWaits(uint64_t frame, double scaledDt, double unscaledDt);
    void ResumeEndOfFrame(uint64_t frame);
    void ResumePhysicsStep(uint64_t frame);

    // Internal: a suspended sequence reports its wait.
    void BeginWait(uint32_t slot, detail::WaitAwaiter& awaiter);
    void ReportException(uint32_t slot, const char* what);

    static SequenceScheduler* Current();

private:
    struct Record {
        Sequence::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        bool inUse = false;
        bool running = false;
        bool stopped = false;
        uint64_t waitFrame = 0;
        double target = 0;
        double elapsed = 0;
        std::function<bool()> condition;
    };
    struct Ticket {
        uint32_t slot;
        uint32_t generation;
    };

    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    bool Valid(const Ticket& t) const;

    std::vector<Record> records_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Ticket> frameWaits_, endOfFrameWaits_, physicsWaits_;
    std::vector<Ticket> scratch_;
    size_t live_ = 0;
    uint64_t currentFrame_ = 0;
};

}  // namespace eng
