/*
 * Static access to the clock of the current engine, or to an idle one when there is none. Getters
 * and setters go through state(), and the setters bring bad input into range or refuse it, so the
 * stored settings stay usable.
 */
#include "engine/scene/Time.h"

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"

namespace eng {

TimeState& Time::state() {
    if (Engine* e = Engine::CurrentOrNull()) return e->time();
    static TimeState idle;  // with no engine: a clock that never moves
    return idle;
}

float Time::deltaTime() {
    const TimeState& s = state();
    // The same gameplay code can thus run in a frame or in a physics step and get the matching
    // step length.
    return s.inPhysicsStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float scale) {
    // Written so that NaN, which fails the comparison, also becomes 0.
    state().timeScale = scale > 0.0f ? scale : 0.0f;
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float step) {
    // The negated test refuses NaN as well as 0 and negatives; the old step stays.
    if (!(step > 0.0f)) {
        Log::Error("The physics step length must be above 0");
        return;
    }
    state().fixedDeltaTime = step;
}
float Time::time() {
    const TimeState& s = state();
    // The clocks add up in double and are narrowed only here.
    return static_cast<float>(s.inPhysicsStep ? s.fixedTime : s.time);
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(state().fixedTime);
}
float Time::timeSinceSceneLoad() {
    const TimeState& s = state();
    return static_cast<float>(s.time - s.sceneLoadTime);
}
uint64_t Time::frameCount() {
    return state().frameCount;
}
bool Time::inPhysicsStep() {
    return state().inPhysicsStep;
}
int Time::targetFrameRate() {
    return state().targetFrameRate;
}
void Time::setTargetFrameRate(int fps) {
    state().targetFrameRate = fps > 0 ? fps : -1;
}
int Time::maxPhysicsStepsPerFrame() {
    return state().maxPhysicsStepsPerFrame;
}
void Time::setMaxPhysicsStepsPerFrame(int steps) {
    // At least one step stays allowed, so 0 or a negative count cannot switch physics off.
    state().maxPhysicsStepsPerFrame = steps > 0 ? steps : 1;
}

}  // namespace eng
