// The screen zone of a touchscreen source and the finger that drives it.
//
// The zone is the rectangle between the source's own anchors, read as normalised screen coordinates
// (0 to 1 on both axes), lower edges inside, upper edges outside. The finger is the first one of the
// input service's fingers (touches in platform order, then the mouse standing in for a finger; see
// engine/input/Input.h) whose position lies in the zone.
#pragma once

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace touch_zone {

// The first finger inside the zone of `rect`, or null (also without a rectangle).
const eng::Touch* Find(const eng::RectTransform* rect);

// What a source reads when no finger is in its zone: at the origin, not moving, beginning.
const eng::Touch& Empty();

// Where the followed finger came down. It restarts at a finger's beginning phase, and also when the
// finger is not the one followed last (one that came down between two physics steps, or after a step
// with no finger in the zone), so a new finger is never measured from an old one's start.
class FingerStart {
public:
    // Follows `touch` and returns its start; `real` is false for the empty touch, which restarts at
    // the origin and leaves nothing followed.
    eng::Vec2 Follow(const eng::Touch& touch, bool real);
    // No finger in the zone: the next one restarts.
    void Lose() { following_ = false; }
    eng::Vec2 position() const { return start_; }

private:
    eng::Vec2 start_;
    bool following_ = false;
    int finger_ = 0;
};

}  // namespace touch_zone
