// Base of everything the UI draws (images, text labels): a colour with alpha and a raycast flag.
//
// Graphics are drawn in hierarchy order under their canvas: parents before children, siblings in
// order, so later means on top. A graphic with raycastTarget set takes part in pointer hit tests
// over its whole rectangle, whatever its colour: a fully transparent control still receives
// touches. A graphic needs a RectTransform on its object and a Canvas above it to be drawn or hit.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class Canvas;

class Graphic : public Component {
public:
    static void Describe(TypeInfo<Graphic>& t);
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas above this graphic (nearest first), or null.
    Canvas* canvas() const;
    // True when a pointer at this screen point hits the graphic.
    virtual bool HitTest(Vec2 screenPoint) const;

protected:
    Graphic() = default;
    Graphic(const Graphic& other)
        : Component(other), color(other.color), raycastTarget(other.raycastTarget) {}

private:
    mutable Handle<RectTransform> rect_;  // cache of the object's RectTransform
};

}  // namespace eng
