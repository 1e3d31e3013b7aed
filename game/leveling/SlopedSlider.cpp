#include "game/leveling/SlopedSlider.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void SlopedSlider::Describe(eng::TypeInfo<SlopedSlider>& t) {
    t.Field("fillImage", &SlopedSlider::fillImage);
    t.Field("fillSpeed", &SlopedSlider::fillSpeed);
    t.Field("destoValue", &SlopedSlider::destoValue);
    t.Field("currentValue", &SlopedSlider::currentValue);
    t.Field("locked", &SlopedSlider::locked);
    t.Property("value", &SlopedSlider::value, &SlopedSlider::setValue);
    t.Method("SetMax", &SlopedSlider::SetMax);
}

void SlopedSlider::OnFirstFrame() {
    if (eng::Image* img = fillImage.get()) currentValue = img->fillAmount();
}

void SlopedSlider::OnUpdate() {
    if (locked || currentValue == destoValue) return;
    const float step = std::max(0.0f, fillSpeed * eng::Time::unscaledDeltaTime());
    const float gap = destoValue - currentValue;
    // The last step lands on the target exactly, so a bar never hovers a rounding error away from it.
    if (gap <= step && gap >= -step)
        currentValue = destoValue;
    else
        currentValue += gap > 0 ? step : -step;
    if (eng::Image* img = fillImage.get()) img->setFillAmount(currentValue);
}

void SlopedSlider::Show(float v) {
    destoValue = v;
    if (locked) return;
    currentValue = v;
    if (eng::Image* img = fillImage.get()) img->setFillAmount(v);
}

void SlopedSlider::SetMax() {
    StopSequence(fill_.sequence);  // a second level-up restarts the fill rather than running two
    if (!object().activeInHierarchy()) {
        FinishFill();  // a hidden bar cannot animate: it goes straight to where the animation ends
        return;
    }
    fill_.sequence = StartSequence(FillToTop());
}

void SlopedSlider::OnDisable() {
    // Deactivating the object ends the fill sequence; finish it here, or the bar would stay locked
    // when shown again. (Disabling only the component leaves the sequence running to its end.)
    if (fill_.active && !fill_.sequence.running()) FinishFill();
}

void SlopedSlider::FinishFill() {
    if (eng::Image* img = fillImage.get()) img->setFillAmount(0);
    currentValue = 0;
    locked = false;
    fill_.active = false;
}

eng::Sequence SlopedSlider::FillToTop() {
    locked = true;
    fill_.active = true;
    for (;;) {
        eng::Image* img = fillImage.get();
        // Without an image or with a speed that never gets there, the fill ends at once.
        if (img == nullptr || img->fillAmount() >= 1 || !(fillSpeed > 0)) break;
        img->setFillAmount(img->fillAmount() + fillSpeed * eng::Time::unscaledDeltaTime());
        co_await eng::Wait::EndOfFrame();
    }
    FinishFill();
}
