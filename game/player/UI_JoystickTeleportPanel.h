// A full-screen touch panel behind the joystick: holding a finger on it for timeWait seconds moves
// the joystick under the finger and starts a joystick drag from there; the panel then forwards its
// drag steps and the drag's end to the joystick. Lifting a finger that started such a drag without
// moving also ends it, so the character never keeps walking with no finger down.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEvents.h"
#include "game/player/JoystickController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class UI_JoystickTeleportPanel final : public eng::Component,
                                       public eng::PointerDownHandler,
                                       public eng::PointerUpHandler,
                                       public eng::BeginDragHandler,
                                       public eng::DragHandler,
                                       public eng::EndDragHandler {
public:
    eng::Handle<eng::SceneObject> Joystick;
    eng::Handle<JoystickController> joystickController;
    float timeWait = 0.5f;
    bool flag_click = false;
    bool flag_beginDrag = false;

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnBeginDrag(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnEndDrag(const eng::PointerEventData& e) override;

    static void Describe(eng::TypeInfo<UI_JoystickTeleportPanel>& t);

private:
    eng::Sequence PressCheck();
    eng::SequenceHandle pending;
};
