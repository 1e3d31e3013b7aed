/*
 * Keeps a decaying value and its label in step: AddNoise and the endless Cooldown sequence both
 * change the value, and each calls Refresh afterwards.
 */
#include "game/effects/NoiseController.h"

#include <cstdio>

#include "engine/reflect/TypeRegistry.h"

void NoiseController::AddNoise(float val) {
    currentNoiseValue += val;
    Refresh();
}

void NoiseController::OnFirstFrame() {
    StartSequence(Cooldown());
}

eng::Sequence NoiseController::Cooldown() {
    for (;;) {
        // The cut at 1 ends a decay that multiplying alone would draw out. With a modifier of
        // 0.75, a value of 2 goes to 1.5, 1.125, 0.84375 and then 0.
        if (currentNoiseValue > 1)
            currentNoiseValue *= noiseCooldownModifier;
        else
            currentNoiseValue = 0;
        Refresh();
        co_await eng::Wait::Seconds(noiseCooldownFrequency);
    }
}

void NoiseController::Refresh() {
    eng::Text* label = noiseText.get();
    if (label == nullptr) return;
    char text[32];
    // snprintf returns the length the full text needs, which can exceed the buffer, so the assign
    // below caps it at 31 characters; a negative result leaves the label as it was.
    const int n = std::snprintf(text, sizeof text, "%.1f", static_cast<double>(currentNoiseValue));
    if (n > 0)
        label->text.assign(text,
                           static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n) : sizeof text - 1);
}

void NoiseController::Describe(eng::TypeInfo<NoiseController>& t) {
    t.Field("noiseText", &NoiseController::noiseText);
    t.Field("currentNoiseValue", &NoiseController::currentNoiseValue);
    t.Field("noiseCooldownModifier", &NoiseController::noiseCooldownModifier);
    t.Field("noiseCooldownFrequency", &NoiseController::noiseCooldownFrequency);
    t.Method("AddNoise", &NoiseController::AddNoise);
    t.Method("GetNoiseValue", &NoiseController::GetNoiseValue);
}
