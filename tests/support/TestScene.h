// A headless scene for tests: an engine of its own, a captured debug log, a fixed frame time and a
// fixed random seed.
#pragma once

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "tests/support/LogCapture.h"

namespace eng::test {

class TestScene {
public:
    explicit TestScene(float frameTime = 0.02f, uint64_t seed = 1) : frameTime_(frameTime) { Random::SetSeed(seed); }

    Engine& engine() { return engine_; }
    LogCapture& log() { return log_; }

    SceneObject& Create(std::string name = "Object", SceneObject* parent = nullptr) {
        return engine_.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
    }

    // A new object carrying a T; returns the T.
    template <class T, class... A>
    T& Spawn(std::string name = "Object", A&&... args) {
        return Create(std::move(name)).AddComponent<T>(std::forward<A>(args)...);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Frame(frameTime_);
    }
    // Steps whole frames until at least `seconds` of frame time have passed.
    void StepSeconds(float seconds) {
        int frames = static_cast<int>(seconds / frameTime_ + 0.5f);
        Step(frames > 0 ? frames : 1);
    }
    float frameTime() const { return frameTime_; }
    void setFrameTime(float t) { frameTime_ = t; }

private:
    LogCapture log_;  // outlives the engine, so destroy-time lines are captured too
    Engine engine_;
    float frameTime_;
};

}  // namespace eng::test
