/*
 * Carries one value between a slider, the agents' shared speed and a label: read into the slider
 * on the first frame, written back on each later change.
 */
#include "game/crowdtest/AI_SpeedChanger.h"

#include <cstdio>

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/crowdtest/SimplestAI.h"

void AI_SpeedChanger::Describe(eng::TypeInfo<AI_SpeedChanger>& t) {
    t.Field("Sldr", &AI_SpeedChanger::Sldr);
    t.Field("SpeedTxt", &AI_SpeedChanger::SpeedTxt);
    t.Method("OnSpeedChange", &AI_SpeedChanger::OnSpeedChange);
}

void AI_SpeedChanger::OnFirstFrame() {
    eng::Slider* slider = Sldr.get();
    if (slider == nullptr) return;
    // Inverse of v * 15 + 1: a shared speed of 8.5 gives (8.5 - 1) / 15 = 0.5. The label is then
    // worked out from the slider's own value, so the two agree.
    slider->SetValueWithoutNotify((SimplestAI::GlobalSpeed - 1) / 15);
    Show(slider->value() * 15 + 1);
    slider->onValueChanged.Add(this, &AI_SpeedChanger::OnSliderMoved);
    // Remembers the slider subscribed to, so that OnDestroyed unsubscribes from that one even if
    // Sldr has changed since.
    listening_ = slider;
}

void AI_SpeedChanger::OnDestroyed() {
    if (eng::Slider* slider = listening_.get())
        slider->onValueChanged.Remove(this, &AI_SpeedChanger::OnSliderMoved);
}

void AI_SpeedChanger::OnSpeedChange() {
    const eng::Slider* slider = Sldr.get();
    if (slider == nullptr) return;
    SimplestAI::GlobalSpeed = slider->value() * 15 + 1;
    SimplestAI::UseGlobalSpeed = true;
    Show(SimplestAI::GlobalSpeed);
}

void AI_SpeedChanger::Show(float speed) {
    eng::Text* label = SpeedTxt.get();
    if (label == nullptr) return;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(speed));
    label->text = text;
}
