// Evaluates every enabled animator of the current engine once a frame, in the engine's animation
// phase (after the per-frame calls and resumed sequences, before the after-update calls). Add it once
// with AnimationSystem::Install(engine); without it animators hold still. The animators that are not
// culled are picked on the calling thread, then evaluated side by side on the worker pool: each one
// writes only its own bones, so the outcome is the same as one after the other.
#pragma once

#include <vector>

#include "engine/scene/EngineSystem.h"

namespace eng {

class Engine;

class AnimationSystem final : public EngineSystem {
public:
    // Adds the system unless the engine has one; returns it.
    static AnimationSystem& Install(Engine& engine);

    void OnAnimate(float scaledDt, float unscaledDt) override;

private:
    struct Job {
        class Animator* animator;
        float dt;
    };
    std::vector<Job> jobs_;
};

}  // namespace eng
