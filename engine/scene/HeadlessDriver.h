// Steps an engine's frames with a fixed frame time and no window: for tests, benchmarks and the
// headless game. It never sleeps; pacing to a frame rate is the desktop runtime's job.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/scene/Engine.h"

namespace eng {

class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine, float frameTime = 1.0f / 60.0f)
        : engine_(engine), frameTime_(frameTime) {}

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_.Frame(frameTime_);
    }
    // Whole frames covering `seconds` of real frame time (at least one).
    void RunSeconds(float seconds) {
        int frames = static_cast<int>(seconds / frameTime_ + 0.5f);
        Step(frames > 0 ? frames : 1);
    }
    // Steps until done() holds (checked after each frame) or maxFrames ran; true when it held.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine_.Frame(frameTime_);
            if (done()) return true;
        }
        return false;
    }

    float frameTime() const { return frameTime_; }
    void setFrameTime(float t) { frameTime_ = t > 0.0f ? t : frameTime_; }
    Engine& engine() { return engine_; }

private:
    Engine& engine_;
    float frameTime_;
};

}  // namespace eng
