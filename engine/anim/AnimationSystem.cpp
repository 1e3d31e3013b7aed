#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Engine.h"

namespace eng {

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
    return engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::OnAnimate(float scaledDt, float unscaledDt) {
    // Evaluation calls no component code, so the list cannot change while it is walked.
    EnabledList<Animator>::Walk([&](Animator& a) {
        if (a.isBeingDestroyed()) return;
        a.Evaluate(a.updateMode == AnimatorUpdateMode::Unscaled ? unscaledDt : scaledDt);
    });
}

}  // namespace eng
