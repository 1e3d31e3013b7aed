// Game time: the frame clock, the time scale and the fixed physics step.
//
// Frame time is given to the engine per frame (measured by the desktop runtime, chosen by the
// headless driver). Scaled time is frame time times the time scale; 0 pauses everything that runs
// on scaled time: physics steps, scaled waits, delayed destruction. Inside a physics step,
// deltaTime() is the step length and time() the time of that step. A change of the time scale takes
// effect from the next frame's clock; within a frame deltaTime() keeps the value the frame began with.
// The step loop runs at most maxPhysicsStepsPerFrame steps per frame; time beyond that is dropped
// so that a long hitch does not snowball.
#pragma once

#include <cstdint>

namespace eng {

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    int maxPhysicsStepsPerFrame = 8;
    int targetFrameRate = -1;  // -1: no cap beyond the display's

    float deltaTime = 0;          // scaled, this frame
    float unscaledDeltaTime = 0;  // real, this frame
    double time = 0;              // scaled since start
    double unscaledTime = 0;
    double fixedTime = 0;      // scaled time of the latest physics step
    double sceneLoadTime = 0;  // scaled time when the current scene was loaded
    double physicsAccumulator = 0;
    uint64_t frameCount = 0;
    bool inPhysicsStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);  // negative values count as 0
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);  // values <= 0 are refused
    static float time();
    static float unscaledTime();
    static float fixedTime();
    static float timeSinceSceneLoad();
    static uint64_t frameCount();
    static bool inPhysicsStep();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    static int maxPhysicsStepsPerFrame();
    static void setMaxPhysicsStepsPerFrame(int steps);

    static TimeState& state();
};

}  // namespace eng
