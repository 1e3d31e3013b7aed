// A service the engine drives at fixed points of the frame: physics worlds, animation, particles,
// input backends, the renderer. Systems belong to the engine (not to a scene) and run in the order
// they were added. They must not call back into the frame loop.
#pragma once

namespace eng {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;

    // Before anything else in a frame: input and pointer events.
    virtual void OnFrameBegin() {}
    // Inside every fixed physics step, after the components' physics-step calls: simulate the step
    // and raise contact and trigger calls.
    virtual void OnPhysicsSimulate(float /*step*/) {}
    // After the per-frame calls and resumed sequences: evaluate animations.
    virtual void OnAnimate(float /*scaledDt*/, float /*unscaledDt*/) {}
    // After the after-update calls: draw the frame.
    virtual void OnRender() {}
    // After deferred destruction, before a pending scene switch.
    virtual void OnFrameEnd() {}
    // Around scene switches.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

}  // namespace eng
