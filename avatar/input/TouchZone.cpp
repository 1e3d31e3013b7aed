/*
 * Picks the finger that drives a screen zone and remembers where it came down. Sources that
 * measure a drag pass the touch from Find to FingerStart::Follow, which returns the point to
 * measure from.
 */
#include "avatar/input/TouchZone.h"

#include "engine/core/Screen.h"

namespace touch_zone {

const eng::Touch* Find(const eng::RectTransform* rect) {
    if (!rect) return nullptr;
    const eng::Vec2 lo = rect->anchorMin(), hi = rect->anchorMax();
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    for (const eng::Touch& t : eng::Input::Current().fingers()) {
        const float x = t.position.x / w, y = t.position.y / h;
        // Upper edges are excluded so zones sharing an edge never both match: x = 0.5 belongs to
        // the zone starting there.
        if (x >= lo.x && x < hi.x && y >= lo.y && y < hi.y) return &t;
    }
    return nullptr;
}

const eng::Touch& Empty() {
    static const eng::Touch empty{-2, {}, {}, eng::TouchPhase::Began};
    return empty;
}

eng::Vec2 FingerStart::Follow(const eng::Touch& touch, bool real) {
    // Compares with the previous call's state, so following_ and finger_ are updated only
    // afterwards.
    if (touch.phase == eng::TouchPhase::Began || !following_ || touch.fingerId != finger_)
        start_ = touch.position;
    following_ = real;
    finger_ = touch.fingerId;
    return start_;
}

}  // namespace touch_zone
