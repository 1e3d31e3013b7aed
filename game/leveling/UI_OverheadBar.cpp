/*
 * Projects the anchor's world position to screen pixels and moves the element there. The frame
 * hook only forwards to Place, which other code can call for a placement at once.
 */
#include "game/leveling/UI_OverheadBar.h"

#include <algorithm>

#include "engine/core/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

void UI_OverheadBar::Describe(eng::TypeInfo<UI_OverheadBar>& t) {
    t.Field("anchor", &UI_OverheadBar::anchor);
    t.Field("offset", &UI_OverheadBar::offset);
    t.Field("screenOffset", &UI_OverheadBar::screenOffset);
    t.Field("keepOnScreen", &UI_OverheadBar::keepOnScreen);
}

void UI_OverheadBar::OnAfterUpdate() {
    Place();
}

bool UI_OverheadBar::Place() {
    const eng::Transform* at = anchor.get();
    const eng::Camera* cam = eng::Camera::main();
    if (at == nullptr || cam == nullptr) return false;
    const eng::Vec3 screen = cam->WorldToScreenPoint(at->position() + offset);
    // The negated test rejects a NaN depth as well as zero.
    if (!(screen.z > 0)) return false;  // behind the camera
    float x = screen.x + screenOffset.x, y = screen.y + screenOffset.y;
    if (keepOnScreen >= 0) {
        const float m = keepOnScreen;
        // std::clamp needs its upper bound not below its lower one: with a margin of 60 on a
        // screen 100 wide, 100 - 60 = 40 is raised to 60.
        x = std::clamp(x, m, std::max(m, static_cast<float>(eng::Screen::width()) - m));
        y = std::clamp(y, m, std::max(m, static_cast<float>(eng::Screen::height()) - m));
    }
    transform().setPosition(eng::Vec3{x, y, 0});
    return true;
}
