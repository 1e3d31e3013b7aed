// A noise meter that decays by itself: AddNoise raises it, and once a noiseCooldownFrequency seconds
// (the first pass at once, on the first frame) a value above 1 is multiplied by
// noiseCooldownModifier while one at or below 1 drops to 0. The optional label shows the value with
// one decimal. Designers bind AddNoise and GetNoiseValue to controls and callback lists.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}

class NoiseController final : public eng::Component {
public:
    eng::Handle<eng::Text> noiseText;
    float currentNoiseValue = 0;
    float noiseCooldownModifier = 0.75f;
    float noiseCooldownFrequency = 1;

    NoiseController() = default;
    NoiseController(const NoiseController&) = default;

    void AddNoise(float val);
    float GetNoiseValue() const { return currentNoiseValue; }

    static void Describe(eng::TypeInfo<NoiseController>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Sequence Cooldown();
    void Refresh();
};
