// The root of a screen-space UI: an overlay drawn over the 3D view, in screen pixels.
//
// The canvas's object is a root object carrying a RectTransform (added when missing) that the
// canvas sizes to cover the screen: its centre sits at the screen's centre, its local scale is the
// scale factor, and its rectangle is the screen size over the scale factor. Children are laid
// out in canvas units; world positions of UI objects are therefore screen pixels (x right, y up,
// origin bottom-left, z 0), and there is no camera: conversions between screen and UI points go
// straight along the view axis.
//
// Scale modes: ConstantPixelSize uses constantScaleFactor (1 unit = 1 pixel by default);
// ScaleWithScreenSize compares the screen with referenceResolution and blends the width and
// height ratios geometrically by matchWidthOrHeight (0 width, 1 height):
//     scale = 2 ^ lerp(log2(W / refW), log2(H / refH), match).
// The UI system refreshes canvases at the start of every frame (screen size changes) and before
// routing pointer events. Canvases draw and receive pointers in sortingOrder, then in the order
// they were enabled; a canvas inside another canvas counts as part of the outer one.
#pragma once

#include <vector>

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class RectTransform;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas final : public Component {
public:
    static void Describe(TypeInfo<Canvas>& t);
    Canvas() = default;
    // Copies the designer values; the applied screen state starts fresh.
    Canvas(const Canvas& other);

    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float constantScaleFactor = 1.0f;
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    // The scale factor for the current screen size.
    float scaleFactor() const;
    RectTransform& rectTransform();
    // Applies the screen size and the scale; re-lays the UI when either changed.
    void Refresh();

    // Enabled root canvases in draw order (lowest first).
    static std::vector<Canvas*> ActiveCanvases();
    // The same into `out` (cleared first), reusing its storage: no allocation once it is big enough.
    static void ActiveCanvases(std::vector<Canvas*>& out);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t enableSeq_ = 0;
    float appliedScale_ = 0;
    int appliedWidth_ = 0, appliedHeight_ = 0;
};

}  // namespace eng
