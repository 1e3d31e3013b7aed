/*
 * Runs coroutines in the slots of a record table and resumes them when their waits are due.
 * Start() takes the frame over from the Sequence, fills a record and calls Resume(); a co_await
 * lands in BeginWait(), which stores the wait and queues a ticket of slot and generation. The
 * functions for the frame points walk these queues and drop tickets that no longer match. Resume()
 * hands an ended or stopped sequence to Finish(), which frees the slot and raises its generation,
 * so that old handles and tickets go dead.
 */
#include "engine/scene/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
// Sums of float frame times miss a designer's round numbers by a few ulps; this much is forgiven.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// Called while the escaped exception is being handled, so the bare throw raises that one again to
// learn its type. The text is copied so that it does not depend on the exception's lifetime.
// Returning normally leads to the final suspend, where Resume() sees done() and frees the record.
void Sequence::promise_type::unhandled_exception() {
    const char* what = "unknown exception";
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
        what = text.c_str();
    } catch (...) {
    }
    if (scheduler) scheduler->ReportException(slot, what);
}

bool SequenceHandle::running() const {
    SequenceScheduler* s = SequenceScheduler::Current();
    return s && s->IsRunning(*this);
}

// The awaiter lives in the suspended coroutine's frame, so BeginWait() can move the condition out
// of it. The scheduler comes from the promise, which Start() must therefore fill in before the
// first resume.
void detail::WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    p.scheduler->BeginWait(p.slot, *this);
}

SequenceScheduler::SequenceScheduler() {
    // Growth beyond this moves the records, so a Record reference must not be used after code that
    // can call Start().
    records_.reserve(64);
}

SequenceScheduler::~SequenceScheduler() {
    for (Record& r : records_) {
        if (r.inUse && r.handle) {
            r.handle.destroy();
            r.handle = nullptr;
        }
    }
}

SequenceScheduler* SequenceScheduler::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->sequences() : nullptr;
}

SequenceHandle SequenceScheduler::Start(Component& owner, Sequence sequence) {
    Sequence::Handle h = sequence.release();
    if (!h) return {};
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.handle = h;
    r.owner = &owner;
    r.inUse = true;
    r.running = false;
    r.stopped = false;
    r.kind = WaitKind::None;
    h.promise().scheduler = this;
    h.promise().slot = slot;
    owner.sequences_.push_back(slot);
    ++live_;
    // Taken before Resume(), because a sequence that ends without waiting is finished in there.
    // The handle then holds generation 1, say, while the record has moved on to 2, and reads as
    // ended.
    SequenceHandle handle{slot, r.generation};
    Resume(slot);  // runs at once up to its first wait
    return handle;
}

// Once slot 3 is freed, its generation goes from 1 to 2 and a ticket {3, 1} fails. A stopped
// sequence counts as ended at once, even while its code still runs. The slot must be in range;
// IsRunning() checks that for handles from outside.
bool SequenceScheduler::Valid(const Ticket& t) const {
    const Record& r = records_[t.slot];
    return r.inUse && r.generation == t.generation && !r.stopped;
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    if (handle.empty() || handle.slot >= records_.size()) return false;
    return Valid({handle.slot, handle.generation});
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (!IsRunning(handle)) return;
    Record& r = records_[handle.slot];
    r.stopped = true;
    if (!r.running) Finish(handle.slot);
    // A running sequence stopped from inside (or by one it started) ends at its next wait.
}

void SequenceScheduler::StopAllOf(Component& owner) {
    // A copy, because Finish() erases from the owner's list during the loop.
    std::vector<uint32_t> slots = owner.sequences_;
    for (uint32_t slot : slots) Stop({slot, records_[slot].generation});
}

void SequenceScheduler::BeginWait(uint32_t slot, detail::WaitAwaiter& awaiter) {
    Record& r = records_[slot];
    r.kind = awaiter.kind;
    // The stamp lets ResumeFrameWaits() pass over a wait in the frame it began.
    r.waitFrame = currentFrame_;
    r.elapsed = 0;
    r.target = awaiter.seconds;
    r.condition = std::move(awaiter.condition);
    Ticket t{slot, r.generation};
    switch (awaiter.kind) {
        case WaitKind::EndOfFrame:
            endOfFrameWaits_.push_back(t);
            break;
        case WaitKind::PhysicsStep:
            physicsWaits_.push_back(t);
            break;
        default:
            frameWaits_.push_back(t);
            break;
    }
}

void SequenceScheduler::ReportException(uint32_t slot, const char* what) {
    const Record& r = records_[slot];
    std::string owner = r.owner ? r.owner->name() : std::string("?");
    Log::Error("A timed sequence on '" + owner + "' ended with an error: " + what);
}

void SequenceScheduler::Resume(uint32_t slot) {
    Sequence::Handle h = records_[slot].handle;
    records_[slot].running = true;
    records_[slot].kind = WaitKind::None;
    // Comes back when the coroutine suspends or ends. Meanwhile Stop() only flags a running
    // record, so the slot still belongs to this sequence.
    h.resume();
    // records_ may have grown while it ran: index again.
    Record& r = records_[slot];
    r.running = false;
    if (h.done() || r.stopped) Finish(slot);
}

// The record is cleared and its slot offered for reuse before the frame is destroyed, since
// destructors in the frame may call Start() and take this very slot. Handle and owner are copied
// out first for that reason.
void SequenceScheduler::Finish(uint32_t slot) {
    Record& r = records_[slot];
    Sequence::Handle h = r.handle;
    Component* owner = r.owner;
    r.handle = nullptr;
    r.owner = nullptr;
    r.inUse = false;
    r.stopped = false;
    r.condition = nullptr;
    ++r.generation;
    // Generation 0 marks an empty handle, so the counter skips it on wrapping.
    if (r.generation == 0) r.generation = 1;
    freeSlots_.push_back(slot);
    --live_;
    if (owner) {
        auto& v = owner->sequences_;
        auto it = std::find(v.begin(), v.end(), slot);
        if (it != v.end()) v.erase(it);
    }
    // Destroying the frame runs the destructors of its locals; it may start or stop other sequences.
    if (h) h.destroy();
}

void SequenceScheduler::ResumeFrameWaits(uint64_t frame, double scaledDt, double unscaledDt) {
    // Waits begun while this list is walked go to the fresh list and are looked at next frame.
    std::swap(scratch_, frameWaits_);
    frameWaits_.clear();
    for (size_t i = 0; i < scratch_.size(); ++i) {
        const Ticket t = scratch_[i];
        if (!Valid(t)) continue;
        Record& r = records_[t.slot];
        bool ready = false;
        // Seconds(0.5) begun in frame 10 with steps of 0.25 adds nothing in frame 10, reaches 0.25
        // in frame 11 and resumes in frame 12.
        if (r.waitFrame < frame) {
            switch (r.kind) {
                case WaitKind::ScaledSeconds:
                    // Without this test a zero-length wait would end while time is paused, since 0
                    // >= 0 - 1e-6.
                    if (scaledDt > 0.0) {
                        r.elapsed += scaledDt;
                        ready = r.elapsed >= r.target - kWaitTolerance;
                    }
                    break;
                case WaitKind::RealSeconds:
                    r.elapsed += unscaledDt;
                    // Ten steps of 0.1 add up to 0.9999999999999999, which still completes a wait
                    // of 1.
                    ready = r.elapsed >= r.target - kWaitTolerance;
                    break;
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::Until: {
                    // The condition may start sequences (and move the records): call it from here.
                    std::function<bool()> condition = std::move(r.condition);
                    // An empty condition counts as met.
                    ready = !condition || condition();
                    // Put back only if the ticket still holds: if the condition stopped this
                    // sequence, the slot may already carry another one's wait.
                    if (!ready && Valid(t)) records_[t.slot].condition = std::move(condition);
                    break;
                }
                default:
                    ready = true;
                    break;
            }
        }
        // The condition may have stopped this very sequence.
        if (!Valid(t)) continue;
        if (ready) {
            records_[t.slot].condition = nullptr;
            Resume(t.slot);
        } else {
            frameWaits_.push_back(t);
        }
    }
    scratch_.clear();
}

void SequenceScheduler::ResumeEndOfFrame(uint64_t /*frame*/) {
    std::vector<Ticket> current;
    // Waits begun during the walk land in the emptied list and stay there until the next call. No
    // frame number is compared here.
    std::swap(current, endOfFrameWaits_);
    for (const Ticket& t : current)
        if (Valid(t)) Resume(t.slot);
}

void SequenceScheduler::ResumePhysicsStep(uint64_t /*frame*/) {
    std::vector<Ticket> current;
    std::swap(current, physicsWaits_);
    for (const Ticket& t : current)
        if (Valid(t)) Resume(t.slot);
}

}  // namespace eng
