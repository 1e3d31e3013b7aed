/*
 * Turns numbers and pointer positions into a clamped value and shows it through the anchors of the
 * fill and handle. Pointer down and drag both pass through FromPointer to setNormalizedValue,
 * which ends in Set like the other setters. Set stores the value, moves the visuals and then
 * notifies, so listeners see the slider already updated.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

float Slider::normalizedValue() const {
    // Equal limits would leave a zero range to divide by.
    return maxValue == minValue ? 0.0f : InverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) {
    setValue(LerpUnclamped(minValue, maxValue, Clamp01(t)));
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    // Ordering the limits lets minValue be the larger one, for a slider that counts down.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    float clamped = Clamp(v, lo, hi);
    if (clamped == value_) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    auto along = [&](Vec2 base, float v) {
        if (horizontal)
            base.x = v;
        else
            base.y = v;
        return base;
    };
    if (RectTransform* fill = fillRect.get()) {
        // Reversed, the fill grows from the far end: t = 0.3 spans 0.7 to 1. The anchors across
        // the slider keep their values.
        if (reversed)
            fill->setAnchors(along(fill->anchorMin(), 1.0f - t), along(fill->anchorMax(), 1.0f));
        else
            fill->setAnchors(along(fill->anchorMin(), 0.0f), along(fill->anchorMax(), t));
    }
    if (RectTransform* handle = handleRect.get()) {
        float p = reversed ? 1.0f - t : t;
        handle->setAnchors(along(handle->anchorMin(), p), along(handle->anchorMax(), p));
    }
}

void Slider::FromPointer(const PointerEventData& e) {
    if (!interactable) return;
    auto* rt = GetComponent<RectTransform>();
    Vec2 local;
    if (!rt || !rt->ScreenPointToLocalPoint(e.position, local)) return;
    UiRect r = rt->rect();
    bool horizontal = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    float size = horizontal ? r.width : r.height;
    // Written as a negation so that a NaN size is rejected along with zero and negative ones.
    if (!(size > 0.0f)) return;
    // With a width of 200 and r.x = -100, local.x = 50 gives 0.75, or 0.25 when reversed. Drags
    // beyond the ends fall outside [0, 1] and are clamped in setNormalizedValue.
    float t = horizontal ? (local.x - r.x) / size : (local.y - r.y) / size;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.0f - t;
    setNormalizedValue(t);
}

}  // namespace eng
