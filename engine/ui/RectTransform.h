// The rectangle of a UI object: anchors, pivot, size and position within its parent's rectangle.
//
// A RectTransform is a component beside the object's ordinary Transform, and it drives that
// transform's local position: the pivot sits at
//     parent rect min + parent size x lerp(anchorMin, anchorMax, pivot) + anchoredPosition
// in the parent's local space, and the rectangle is
//     size = parent size x (anchorMax - anchorMin) + sizeDelta,
// spread around the pivot (rect() is in the object's own local space, relative to the pivot).
// A parent without a RectTransform counts as a zero-size rectangle at its origin. Units are the
// canvas's units; the canvas's scale turns them into screen pixels, so world positions of UI
// objects are screen pixels (x right, y up, z 0 on the screen plane).
//
// A new rectangle starts at anchored position (0, 0), wherever its object stood before; a copy keeps
// the anchored position of its original. From then on the transform stays the one place that holds
// the position: writing the transform's position directly (as the joystick does with the knob) is
// honoured, and the anchored position read afterwards is derived from it. Changing anchors, pivot or size
// re-lays this object and every RectTransform below it; so does a re-parenting. Rotation and scale are the
// transform's own. Layout groups (automatic placement of children) do not exist here.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

// An axis-aligned rectangle: min corner (x, y) and size.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    // Edges inclusive.
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform final : public Component {
public:
    static void Describe(TypeInfo<RectTransform>& t);
    RectTransform() = default;
    RectTransform(const RectTransform& other);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v);

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    // With the local z of the transform.
    Vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(const Vec3& p);

    // The rectangle in this object's local space (min corner relative to the pivot).
    UiRect rect() const;
    Quat localRotation() const;
    void setLocalRotation(const Quat& r);

    // The four corners in world space (screen pixels on an overlay canvas): bottom-left, top-left,
    // top-right, bottom-right.
    void GetWorldCorners(Vec3 (&corners)[4]) const;

    // Converts a screen point into this rectangle's local space: where the line through the screen
    // point along the view axis (z) meets the rectangle's plane. False, with `local` untouched,
    // when the plane is edge-on to the screen.
    bool ScreenPointToLocalPoint(Vec2 screenPoint, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;

    // The parent's rectangle in the parent's local space (zero-size without a parent RectTransform).
    UiRect parentRect() const;
    // Places the transform from the anchors and the parent, then re-lays the children.
    void Layout();

protected:
    void OnCreate() override { Layout(); }
    void OnParentChanged() override;

private:
    void Sync() const;
    Vec2 ReferencePoint(const UiRect& parent) const;
    void Changed();  // own rectangle changed: keep children's anchored positions, re-lay all
    void SyncChildren() const;
    void LayoutChildren();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    // The anchored position, and the local xy this component last wrote to (or read from) the
    // transform; a different local xy means someone moved the transform directly.
    mutable Vec2 anchored_{};
    mutable Vec2 written_{};
    mutable bool synced_ = false;
    mutable bool fresh_ = true;  // never synced: the first sync starts at anchored position (0, 0)
    // The parent's RectTransform, looked up again when the parent changes or it is gone.
    mutable Handle<RectTransform> parentRect_;
    mutable const Transform* parentRectOf_ = nullptr;
};

}  // namespace eng
