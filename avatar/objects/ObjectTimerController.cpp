#include "avatar/objects/ObjectTimerController.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void SequenceSection::Describe(eng::TypeInfo<SequenceSection>& t) {
    t.Field("name", &SequenceSection::name);
    t.Field("Time", &SequenceSection::Time);
    t.Field("OnTimeElapsed", &SequenceSection::OnTimeElapsed);
}

void ObjectTimerController::Describe(eng::TypeInfo<ObjectTimerController>& t) {
    using T = ObjectTimerController;
    t.Field("PlayOnAwake", &T::PlayOnAwake);
    t.Field("OnReset", &T::OnReset);
    t.Setting("Timer", &T::Timer, &T::setTimer);
    t.Setting("CurrentSection", &T::CurrentSection, &T::setCurrentSection);
    t.Field("Sequence", &T::Sequence);
    t.Property("NormalizedTime", &T::NormalizedTime);
    t.Method("StartTimer", &T::StartTimer);
    t.Method("ResetTimer", &T::ResetTimer);
}

ObjectTimerController::ObjectTimerController(const ObjectTimerController& other)
    : Component(other),
      PlayOnAwake(other.PlayOnAwake),
      OnReset(other.OnReset),
      Sequence(other.Sequence),
      timer_(other.timer_),
      currentSection_(other.currentSection_) {}

float ObjectTimerController::NormalizedTime() const {
    if (currentSection_ < 0 || currentSection_ >= static_cast<int>(Sequence.size())) return 0;
    const float length = Sequence[static_cast<size_t>(currentSection_)].Time;
    return length > 0 ? timer_ / length : 0.0f;
}

void ObjectTimerController::OnCreate() {
    if (PlayOnAwake) StartTimer();
}

void ObjectTimerController::StartTimer() {
    if (timer_ != 0 || currentSection_ != 0 || countdown_.running()) return;
    countdown_ = StartSequence(Countdown(++run_));
}

void ObjectTimerController::ResetTimer() {
    ++run_;  // a countdown calling this from its own callbacks goes no further
    StopSequence(countdown_);
    timer_ = 0;
    currentSection_ = 0;
    OnReset.Invoke();
}

eng::Sequence ObjectTimerController::Countdown(uint64_t run) {
    bool waited = false;
    currentSection_ = 0;
    while (currentSection_ >= 0 && currentSection_ < static_cast<int>(Sequence.size())) {
        const float length = Sequence[static_cast<size_t>(currentSection_)].Time;
        timer_ = length;
        while (timer_ > 0) {
            co_await eng::Wait::NextFrame();
            waited = true;
            timer_ = std::clamp(timer_ - eng::Time::deltaTime(), 0.0f, length);
        }
        // The list may have changed during the wait or the callbacks; the index is checked again.
        if (currentSection_ >= 0 && currentSection_ < static_cast<int>(Sequence.size()))
            Sequence[static_cast<size_t>(currentSection_)].OnTimeElapsed.Invoke();
        if (run != run_) co_return;  // reset (or restarted) by a callback
        ++currentSection_;
    }
    if (!waited) co_await eng::Wait::NextFrame();
    // The countdown ends by itself here (ResetTimer would stop it), so that a StartTimer wired to
    // OnReset starts a new one.
    ++run_;
    countdown_ = {};
    timer_ = 0;
    currentSection_ = 0;
    OnReset.Invoke();
}
