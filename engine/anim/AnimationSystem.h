// Evaluates every enabled animator of the current engine once a frame, in the engine's animation
// phase (after the per-frame calls and resumed sequences, before the after-update calls). Add it once
// with AnimationSystem::Install(engine); without it animators hold still.
#pragma once

#include "engine/scene/EngineSystem.h"

namespace eng {

class Engine;

class AnimationSystem final : public EngineSystem {
public:
    // Adds the system unless the engine has one; returns it.
    static AnimationSystem& Install(Engine& engine);

    void OnAnimate(float scaledDt, float unscaledDt) override;
};

}  // namespace eng
