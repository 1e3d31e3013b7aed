/*
 * Looks up a graphic's rectangle, kept in a handle once found, and its canvas, searched for on
 * each call; a graphic without a rectangle is not hit.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rect_.get()) return rt;
    RectTransform* rt = GetComponent<RectTransform>();
    rect_ = rt;
    return rt;
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(Vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace eng
