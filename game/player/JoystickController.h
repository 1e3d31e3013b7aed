// The on-screen joystick: while a finger drags the knob, the player walks forward and turns toward
// the drag's direction measured against the camera's view; the drag's end stops it. The knob follows
// the finger inside the base circle (its radius is half the circle's height, in screen pixels) and an
// optional arrow shows the direction during a drag.
//
// The facing rule turns the character relative to its current facing, as a feedback loop over the
// drag steps (see TransformRotationToVector3); without a main camera the facing is left as it is.
// While the player is absent (destroyed after its death, or no run manager on the first frame) the
// handlers do nothing; a missing knob, circle or arrow is skipped.
//
// Keys and the gamepad steer through the same path (SteerBegin, Steer, SteerEnd, fed by
// KeySteering): the knob moves as a finger would move it, toward the stick's direction, so the
// player code sees one input. A finger or mouse drag wins: while one is on, SteerEnd stops nothing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class JoystickController final : public eng::Component,
                                 public eng::BeginDragHandler,
                                 public eng::DragHandler,
                                 public eng::EndDragHandler {
public:
    eng::Handle<eng::Text> Test_Text;  // not used
    eng::Handle<eng::Button> button_Joystick;
    eng::Handle<eng::RectTransform> rect_Joystick;
    eng::Handle<eng::RectTransform> rect_JoystickCircle;
    eng::Handle<eng::SceneObject> imageLook;
    eng::Handle<PlayerController> player;
    eng::Vec3 startPos;
    eng::Vec2 oldVector{0, 1};
    float radius = 0;
    eng::Vec3 StartPositionJoystickGO;
    eng::Quat StartUPLookRotation;

    // The pointer event's content is not used: the pointer position comes from Input.
    void OnBeginDrag(const eng::PointerEventData& e) override;
    void OnDrag(const eng::PointerEventData& e) override;
    void OnEndDrag(const eng::PointerEventData& e) override;
    // The same handlers, for the teleport panel (no event).
    void BeginDrag();
    void Drag();
    void EndDrag();

    // Steering without a pointer: `direction` in screen axes (x right, y up), length up to 1.
    void SteerBegin();
    void Steer(eng::Vec2 direction);
    void SteerEnd();
    // A finger or mouse drag is moving the knob.
    bool pointerDragging() const { return pointerDragging_; }
    // Keys or the pad are steering (SteerBegin without SteerEnd, and no pointer drag since).
    bool keySteering() const { return keySteering_; }

    void TransformRotationToVector3(eng::Vec2 d2);

    static void Describe(eng::TypeInfo<JoystickController>& t);

protected:
    void OnFirstFrame() override;

private:
    void StartWalking();
    void DragTo(eng::Vec2 point);
    void StopWalking();

    bool pointerDragging_ = false;
    bool keySteering_ = false;
};
