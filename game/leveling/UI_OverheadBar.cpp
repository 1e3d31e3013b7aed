#include "game/leveling/UI_OverheadBar.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"

void UI_OverheadBar::Describe(eng::TypeInfo<UI_OverheadBar>& t) {
    t.Field("anchor", &UI_OverheadBar::anchor);
    t.Field("offset", &UI_OverheadBar::offset);
    t.Field("screenOffset", &UI_OverheadBar::screenOffset);
}

void UI_OverheadBar::OnAfterUpdate() {
    Place();
}

bool UI_OverheadBar::Place() {
    const eng::Transform* at = anchor.get();
    const eng::Camera* cam = eng::Camera::main();
    if (at == nullptr || cam == nullptr) return false;
    const eng::Vec3 screen = cam->WorldToScreenPoint(at->position() + offset);
    if (!(screen.z > 0)) return false;  // behind the camera
    transform().setPosition(eng::Vec3{screen.x + screenOffset.x, screen.y + screenOffset.y, 0});
    return true;
}
