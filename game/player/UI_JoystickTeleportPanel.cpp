/*
 * Turns a long press into a joystick drag. OnPointerDown starts the timed PressCheck, which sets
 * flag_beginDrag once the hold has lasted; until then drag events are ignored. Whichever of
 * OnPointerUp and OnEndDrag comes first ends the drag and clears the flag, so the joystick gets a
 * single EndDrag.
 */
#include "game/player/UI_JoystickTeleportPanel.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"

void UI_JoystickTeleportPanel::Describe(eng::TypeInfo<UI_JoystickTeleportPanel>& t) {
    t.Field("Joystick", &UI_JoystickTeleportPanel::Joystick);
    t.Field("joystickController", &UI_JoystickTeleportPanel::joystickController);
    t.Field("timeWait", &UI_JoystickTeleportPanel::timeWait);
    t.Field("flag_click", &UI_JoystickTeleportPanel::flag_click);
    t.Field("flag_beginDrag", &UI_JoystickTeleportPanel::flag_beginDrag);
}

void UI_JoystickTeleportPanel::OnPointerDown(const eng::PointerEventData&) {
    flag_click = true;
    // Without this an earlier wait would see the new press as its own: press at 0, lift at 0.2,
    // press at 0.3, and a 0.5 second wait would fire after holding for only 0.2.
    StopSequence(pending);
    pending = StartSequence(PressCheck());
}

void UI_JoystickTeleportPanel::OnPointerUp(const eng::PointerEventData&) {
    flag_click = false;
    // A finger that started a joystick drag and lifts without having moved gets no drag end: release
    // the joystick here, so the character does not walk on with no finger down.
    if (flag_beginDrag) {
        flag_beginDrag = false;
        if (JoystickController* joystick = joystickController.get()) joystick->EndDrag();
    }
}

void UI_JoystickTeleportPanel::OnBeginDrag(const eng::PointerEventData&) {}

void UI_JoystickTeleportPanel::OnDrag(const eng::PointerEventData&) {
    if (!flag_beginDrag) return;
    if (JoystickController* joystick = joystickController.get()) joystick->Drag();
}

void UI_JoystickTeleportPanel::OnEndDrag(const eng::PointerEventData&) {
    if (flag_beginDrag) {
        if (JoystickController* joystick = joystickController.get()) joystick->EndDrag();
    }
    flag_beginDrag = false;
}

eng::Sequence UI_JoystickTeleportPanel::PressCheck() {
    co_await eng::Wait::Seconds(timeWait);
    // Lifting the finger does not stop the sequence; a short tap is dropped here.
    if (!flag_click) co_return;
    // Read after the wait, so a finger that slid meanwhile gets the joystick where it is now.
    const eng::Vec2 pointer = eng::Input::Current().pointerPosition();
    if (eng::SceneObject* joystick = Joystick.get())
        joystick->transform().setPosition({pointer.x, pointer.y, 0});
    if (JoystickController* controller = joystickController.get()) controller->BeginDrag();
    flag_beginDrag = true;
}
