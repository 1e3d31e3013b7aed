// The UI area's types in the registry: canvases, rectangles, images, labels, buttons (with their
// designer-wired click calls), sliders and pointer relays.
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {

// The registered names are separate strings, so renaming an enumerator does not change its name in
// the registry, and a new enumerator needs its own Value call. The same holds for the enums below.
void Describe(EnumInfo<CanvasScaleMode>& e) {
    e.Value("ConstantPixelSize", CanvasScaleMode::ConstantPixelSize);
    e.Value("ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize);
}
void Describe(EnumInfo<ImageType>& e) {
    e.Value("Simple", ImageType::Simple).Value("Filled", ImageType::Filled);
}
void Describe(EnumInfo<FillMethod>& e) {
    e.Value("Horizontal", FillMethod::Horizontal).Value("Vertical", FillMethod::Vertical);
    e.Value("Radial360", FillMethod::Radial360);
}
// Covers the nine values of TextAlignment, row by row from the top.
void Describe(EnumInfo<TextAlignment>& e) {
    e.Value("UpperLeft", TextAlignment::UpperLeft).Value("UpperCenter", TextAlignment::UpperCenter);
    e.Value("UpperRight", TextAlignment::UpperRight).Value("MiddleLeft", TextAlignment::MiddleLeft);
    e.Value("MiddleCenter", TextAlignment::MiddleCenter).Value("MiddleRight", TextAlignment::MiddleRight);
    e.Value("LowerLeft", TextAlignment::LowerLeft).Value("LowerCenter", TextAlignment::LowerCenter);
    e.Value("LowerRight", TextAlignment::LowerRight);
}
void Describe(EnumInfo<SliderDirection>& e) {
    e.Value("LeftToRight", SliderDirection::LeftToRight).Value("RightToLeft", SliderDirection::RightToLeft);
    e.Value("BottomToTop", SliderDirection::BottomToTop).Value("TopToBottom", SliderDirection::TopToBottom);
}

// Field takes a member pointer and so reaches the stored value directly. scaleFactor is given a
// getter and no setter, which makes it readable but not assignable through this entry.
void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("scaleMode", &Canvas::scaleMode);
    t.Field("constantScaleFactor", &Canvas::constantScaleFactor);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Property("scaleFactor", &Canvas::scaleFactor);
    t.Method("Refresh", &Canvas::Refresh);
}

// The settings pair each getter with its setter, so a write made through the registry does the
// same work as a call from code. Turning one into a plain Field would bypass that setter.
void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Setting("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
    t.Setting("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
    t.Setting("pivot", &RectTransform::pivot, &RectTransform::setPivot);
    t.Setting("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
    t.Setting("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    t.Property("anchoredPosition3D", &RectTransform::anchoredPosition3D,
               &RectTransform::setAnchoredPosition3D);
    // A lambda, because the size is worked out from rect() and has no accessor of its own to point
    // at. It has no setter: the size is changed through sizeDelta and the anchors.
    t.Property("size", [](const RectTransform& r) { return r.rect().size(); });
    t.Method("Layout", &RectTransform::Layout);
}

// Image and Text name Graphic as their base, so color and raycastTarget are described once, here,
// and left out of their own lists.
void Graphic::Describe(TypeInfo<Graphic>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
    t.Property("canvas", &Graphic::canvas);
    t.Property("rectTransform", &Graphic::rectTransform);
}

void Image::Describe(TypeInfo<Image>& t) {
    t.Base<Graphic>();
    t.Field("type", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("preserveAspect", &Image::preserveAspect);
    // sprite and fillAmount go through their setters, unlike the plain fields above.
    t.Setting("sprite", &Image::sprite, &Image::setSprite);
    t.Setting("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

// The label's own data is four public members without setters, so plain fields are enough.
// raycastTarget belongs to the Graphic base, though Text's constructor gives it a different
// starting value.
void Text::Describe(TypeInfo<Text>& t) {
    t.Base<Graphic>();
    t.Field("text", &Text::text);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("font", &Text::font);
}

// Names no Graphic base, so a button has no colour or raycastTarget entry of its own.
void Button::Describe(TypeInfo<Button>& t) {
    t.Field("interactable", &Button::interactable);
    t.Field("onClickCalls", &Button::onClickCalls);
    t.Method("Press", &Button::Press);
}

void Slider::Describe(TypeInfo<Slider>& t) {
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    // Refers to the two fields by their registered names, so renaming either one above means
    // changing the string here too.
    t.Ordered("minValue", "maxValue");
    t.Field("direction", &Slider::direction);
    t.Field("interactable", &Slider::interactable);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    // Written after the range, so that reading it back is not clamped by the default range.
    t.Setting("value", &Slider::value, &Slider::setValue);
    t.Property("normalizedValue", &Slider::normalizedValue, &Slider::setNormalizedValue);
    t.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    // The setter is registered a second time as a method, so it can be called by name as well as
    // used to assign the value.
    t.Method("setValue", &Slider::setValue);
}

// Empty because the relay has no entries to offer; the type itself is still added in
// RegisterUiTypes.
void PointerEventRelay::Describe(TypeInfo<PointerEventRelay>&) {}

// A new UI component needs both a Describe and a line here. Graphic is added ahead of Image and
// Text, which name it as their base.
void RegisterUiTypes(TypeRegistry& r) {
    r.Add<Canvas>();
    r.Add<RectTransform>();
    r.Add<Graphic>();
    r.Add<Image>();
    r.Add<Text>();
    r.Add<Button>();
    r.Add<Slider>();
    r.Add<PointerEventRelay>();
}

}  // namespace eng
