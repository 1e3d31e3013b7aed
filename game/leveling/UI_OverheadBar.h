// Rides a HUD element over a point of the world: after every frame's updates (and after the follow
// camera has moved) it puts its object at the main camera's screen projection of the anchor's
// position plus `offset` (world units), moved by `screenOffset` (screen pixels). The HUD is a
// screen-space canvas, so the projected point is the element's world position. Without an anchor or
// a main camera, or with the point behind the camera, the element stays where it is. With a
// keepOnScreen margin of 0 or more the element is held that many pixels inside the screen's edges, so
// the bar of a tall boss whose head is off the top still shows.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class UI_OverheadBar final : public eng::Component {
public:
    static constexpr int ExecutionOrder = 200;  // after the follow camera

    eng::Handle<eng::Transform> anchor;
    eng::Vec3 offset;
    eng::Vec2 screenOffset;
    float keepOnScreen = -1;  // pixels from the screen's edges; negative: not held on the screen

    // Places the element now; false when there is nothing to place it by.
    bool Place();

    static void Describe(eng::TypeInfo<UI_OverheadBar>& t);

protected:
    void OnAfterUpdate() override;
};
