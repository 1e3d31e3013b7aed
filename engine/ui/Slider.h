// A UI slider: a value between minValue and maxValue (0 and 1 by default), set from code or by a
// pointer pressing and dragging along its rectangle.
//
// Setting the value clamps it and, when it changed, moves the optional fill and handle
// rectangles (the fill's anchorMax and the handle's anchors along the slider's direction follow
// the normalised value) and calls onValueChanged with the new value. SetValueWithoutNotify does
// the same without the call. A slider whose min and max are equal holds min.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Component, public PointerDownHandler, public DragHandler {
public:
    static void Describe(TypeInfo<Slider>& t);
    Slider() = default;
    Slider(const Slider&) = default;

    float minValue = 0.0f;
    float maxValue = 1.0f;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    CallbackList<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value mapped to [0, 1].
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override { FromPointer(e); }
    void OnDrag(const PointerEventData& e) override { FromPointer(e); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FromPointer(const PointerEventData& e);

    float value_ = 0.0f;
};

}  // namespace eng
