// Placeholder bodies, replaced by the joystick's own sources.
#include "engine/reflect/TypeRegistry.h"
#include "game/player/JoystickController.h"
#include "game/player/UI_JoystickTeleportPanel.h"
#include "game/player/Vector3Extension.h"

// Gives the vector back unchanged and ignores the angle, which is why that parameter has no name.
// The five helpers below do the same, so length and direction are kept whatever angle is passed,
// in degrees or radians.
eng::Vec3 Vector3Extension::RotateFromY_Deg(const eng::Vec3& v, float) {
    return v;
}
eng::Vec3 Vector3Extension::RotateFromY_Rad(const eng::Vec3& v, float) {
    return v;
}
eng::Vec3 Vector3Extension::RotateFromX_Deg(const eng::Vec3& v, float) {
    return v;
}
eng::Vec3 Vector3Extension::RotateFromX_Rad(const eng::Vec3& v, float) {
    return v;
}
eng::Vec3 Vector3Extension::RotateFromZ_Deg(const eng::Vec3& v, float) {
    return v;
}
eng::Vec3 Vector3Extension::RotateFromZ_Rad(const eng::Vec3& v, float) {
    return v;
}
// The joystick handlers down to OnFirstFrame have empty bodies: they accept the call and leave the
// joystick's fields and the player as they were.
void JoystickController::OnBeginDrag(const eng::PointerEventData&) {}
void JoystickController::OnDrag(const eng::PointerEventData&) {}
void JoystickController::OnEndDrag(const eng::PointerEventData&) {}
void JoystickController::BeginDrag() {}
void JoystickController::Drag() {}
void JoystickController::EndDrag() {}
void JoystickController::TransformRotationToVector3(eng::Vec2) {}
void JoystickController::OnFirstFrame() {}
// Registers no fields.
void JoystickController::Describe(eng::TypeInfo<JoystickController>&) {}
void UI_JoystickTeleportPanel::OnPointerDown(const eng::PointerEventData&) {}
void UI_JoystickTeleportPanel::OnPointerUp(const eng::PointerEventData&) {}
void UI_JoystickTeleportPanel::OnBeginDrag(const eng::PointerEventData&) {}
void UI_JoystickTeleportPanel::OnDrag(const eng::PointerEventData&) {}
void UI_JoystickTeleportPanel::OnEndDrag(const eng::PointerEventData&) {}
eng::Sequence UI_JoystickTeleportPanel::PressCheck() {
    // The co_return makes this function a coroutine, so it can return a Sequence that finishes
    // without waiting for anything.
    co_return;
}
void UI_JoystickTeleportPanel::Describe(eng::TypeInfo<UI_JoystickTeleportPanel>&) {}
