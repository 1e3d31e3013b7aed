// A headless scene for tests: an engine of its own, a captured debug log, a fixed frame time and a
// fixed random seed.
#pragma once

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "tests/support/LogCapture.h"

namespace eng::test {

class TestScene {
public:
    explicit TestScene(float frameTime = 0.02f, uint64_t seed = 1) : driver_(engine_, frameTime) {
        Random::SetSeed(seed);
    }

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

    void Step(int frames = 1) { driver_.Step(frames); }
    // Whole frames covering `seconds` of frame time.
    void StepSeconds(float seconds) { driver_.RunSeconds(seconds); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return driver_.RunUntil(done, maxFrames);
    }
    float frameTime() const { return driver_.frameTime(); }
    void setFrameTime(float t) { driver_.setFrameTime(t); }

private:
    LogCapture log_;  // outlives the engine, so destroy-time lines are captured too
    Engine engine_;
    HeadlessDriver driver_;
};

}  // namespace eng::test
