// The scene's world time: every frame it sets the engine's time scale to timeScale and the fixed
// physics step to initialFixedDeltaTime x timeScale, clamped to [0.004, 0.1] s, so that slow motion
// keeps the same number of physics steps per shown second.
//
// TimeScale (the designer-facing property) stores what it is given clamped to [0, 1]; the field
// itself is taken as it stands. The time scale and the fixed step belong to the engine, not to the
// scene: when the controller is destroyed (also at a scene switch) it puts back time scale 1 and the
// fixed step initialFixedDeltaTime.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class WorldTimeController final : public eng::Component {
public:
    static constexpr float kMinFixedStep = 0.004f;
    static constexpr float kMaxFixedStep = 0.1f;

    float timeScale = 1.0f;
    float initialFixedDeltaTime = 0.02f;

    float TimeScale() const { return timeScale; }
    void setTimeScale(float value);
    // The fixed step the controller sets for the present timeScale.
    float FixedStep() const;

    static void Describe(eng::TypeInfo<WorldTimeController>& t);

protected:
    void OnUpdate() override;
    void OnDestroyed() override;
};
