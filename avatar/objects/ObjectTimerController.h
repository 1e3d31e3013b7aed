// A countdown through a sequence of timed sections, with a designer callback at the end of each
// (a trap that arms, fires and rests; a door that closes after a while).
//
// At rest Timer and CurrentSection are 0. StartTimer (only at rest) runs the sections in order: each
// sets Timer to its Time and counts it down by the frame's game time (it stands still while the game
// is paused), then calls its OnTimeElapsed; a section whose Time is 0 or below fires at once, in the
// same frame as the one before. After the last section the timer comes back to rest through
// ResetTimer, which calls OnReset. A run in which no section waited still waits one frame before
// ResetTimer, so that OnReset wired back to StartTimer repeats the timer once a frame instead of
// recursing without end. NormalizedTime runs from 1 down to 0 within a section and is 0 at rest.
// PlayOnAwake starts the timer at creation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"

struct SequenceSection {
    std::string name;
    float Time = 1;
    eng::BoundCallList<> OnTimeElapsed;
    static void Describe(eng::TypeInfo<SequenceSection>& t);
};

class ObjectTimerController final : public eng::Component {
public:
    bool PlayOnAwake = false;
    eng::BoundCallList<> OnReset;
    std::vector<SequenceSection> Sequence;

    ObjectTimerController() = default;
    ObjectTimerController(const ObjectTimerController& other);

    float Timer() const { return timer_; }
    void setTimer(float value) { timer_ = value; }
    int CurrentSection() const { return currentSection_; }
    void setCurrentSection(int value) { currentSection_ = value; }
    float NormalizedTime() const;
    bool isRunning() const { return countdown_.running(); }

    void StartTimer();
    void ResetTimer();

    static void Describe(eng::TypeInfo<ObjectTimerController>& t);

protected:
    void OnCreate() override;

private:
    eng::Sequence Countdown(uint64_t run);

    float timer_ = 0;
    int currentSection_ = 0;
    eng::SequenceHandle countdown_;
    uint64_t run_ = 0;  // which countdown is the current one
};
