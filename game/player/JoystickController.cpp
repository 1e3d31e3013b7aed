#include "game/player/JoystickController.h"

#include "engine/core/MathUtil.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/player/Vector3Extension.h"
#include "game/run/LevelManager.h"

void JoystickController::Describe(eng::TypeInfo<JoystickController>& t) {
    t.Field("Test_Text", &JoystickController::Test_Text);
    t.Field("button_Joystick", &JoystickController::button_Joystick);
    t.Field("rect_Joystick", &JoystickController::rect_Joystick);
    t.Field("rect_JoystickCircle", &JoystickController::rect_JoystickCircle);
    t.Field("imageLook", &JoystickController::imageLook);
    t.Field("player", &JoystickController::player);
    t.Field("startPos", &JoystickController::startPos);
    t.Field("oldVector", &JoystickController::oldVector);
    t.Field("radius", &JoystickController::radius);
    t.Field("StartPositionJoystickGO", &JoystickController::StartPositionJoystickGO);
    t.Field("StartUPLookRotation", &JoystickController::StartUPLookRotation);
}

namespace {

// The knob's centre on the screen plane: its x and y, z 0.
eng::Vec3 ScreenPlanePoint(const eng::RectTransform& rect) {
    const eng::Vec3 p = rect.transform().position();
    return {p.x, p.y, 0};
}

}  // namespace

void JoystickController::OnFirstFrame() {
    LevelManager* run = LevelManager::Instance.get();
    player = run != nullptr ? run->player.get() : nullptr;

    if (eng::RectTransform* circle = rect_JoystickCircle.get()) {
        const eng::Transform& t = circle->transform();
        StartPositionJoystickGO = t.position();
        // Half the circle's height along its own up axis, in world (screen) units: the canvas scale
        // and any scale on the way down are included.
        radius = t.TransformVector(eng::Vec3::up() * (circle->rect().height * 0.5f)).magnitude();
    }
    if (eng::RectTransform* knob = rect_Joystick.get()) startPos = ScreenPlanePoint(*knob);
    if (eng::SceneObject* arrow = imageLook.get()) {
        arrow->SetActive(false);
        StartUPLookRotation = arrow->transform().rotation();
    }
}

void JoystickController::OnBeginDrag(const eng::PointerEventData&) {
    BeginDrag();
}

void JoystickController::OnDrag(const eng::PointerEventData&) {
    Drag();
}

void JoystickController::OnEndDrag(const eng::PointerEventData&) {
    EndDrag();
}

void JoystickController::BeginDrag() {
    // A finger takes over from the keys: the knob goes home first, so the drag measures from there.
    if (keySteering_) StopWalking();
    pointerDragging_ = true;
    StartWalking();
}

void JoystickController::Drag() {
    DragTo(eng::Input::Current().pointerPosition());
}

void JoystickController::EndDrag() {
    pointerDragging_ = false;
    StopWalking();
}

void JoystickController::SteerBegin() {
    if (pointerDragging_ || keySteering_) return;
    keySteering_ = true;
    StartWalking();
}

void JoystickController::Steer(eng::Vec2 direction) {
    if (pointerDragging_ || !keySteering_) return;
    DragTo({startPos.x + direction.x * radius, startPos.y + direction.y * radius});
}

void JoystickController::SteerEnd() {
    if (pointerDragging_ || !keySteering_) return;
    StopWalking();
}

void JoystickController::StartWalking() {
    PlayerController* p = player.get();
    if (p == nullptr) return;
    p->moveForward = true;
    // The drag measures from wherever the knob is now (the teleport panel may have moved it).
    if (eng::RectTransform* knob = rect_Joystick.get()) startPos = ScreenPlanePoint(*knob);
    if (eng::SceneObject* arrow = imageLook.get()) arrow->SetActive(true);
}

void JoystickController::DragTo(eng::Vec2 pointer) {
    PlayerController* p = player.get();
    if (p == nullptr) return;

    eng::Vec3 knob{pointer.x, pointer.y, 0};
    eng::Vec3 d = knob - startPos;
    if (d.magnitude() > radius) {
        knob = startPos + d.normalized() * radius;
        d = knob - startPos;
    }

    if (eng::Button* button = button_Joystick.get()) button->transform().setPosition(knob);
    if (eng::SceneObject* arrow = imageLook.get()) {
        const float turn = StartUPLookRotation.eulerAngles().z +
                           eng::Vec3::SignedAngle(eng::Vec3::up(), d, eng::Vec3::forward());
        arrow->transform().setRotation(eng::Quat::AngleAxis(turn, eng::Vec3::forward()));
    }

    TransformRotationToVector3({d.x, d.y});
    p->Movement();
}

void JoystickController::StopWalking() {
    keySteering_ = false;
    PlayerController* p = player.get();
    if (p == nullptr) return;
    if (eng::RectTransform* knob = rect_Joystick.get()) knob->setAnchoredPosition({0, 0});
    if (eng::RectTransform* circle = rect_JoystickCircle.get())
        circle->transform().setPosition(StartPositionJoystickGO);
    p->moveForward = false;
    p->Stop();
    oldVector = {0, 1};
    if (eng::SceneObject* arrow = imageLook.get()) arrow->SetActive(false);
}

void JoystickController::TransformRotationToVector3(eng::Vec2 d2) {
    PlayerController* p = player.get();
    if (p == nullptr) return;
    // Without a main camera there is no view to measure the drag against: the facing stays.
    const eng::Camera* cam = eng::Camera::main();
    if (cam == nullptr) return;

    const eng::Vec3 camForward = cam->transform().forward();
    const eng::Vec3 forward = p->transform().forward();
    // How far the stick points away from screen-up, and how far the character faces away from the
    // camera's view; both unsigned, so the turn is relative to the current facing and settles over
    // a few drag steps rather than in one.
    const float stick = eng::Vec2::Angle(eng::Vec2::up(), d2);
    const float facing = eng::Vec2::Angle({camForward.x, camForward.z}, {forward.x, forward.z});
    const bool left = eng::Vec2::Angle(d2, eng::Vec2::right()) > 90.0f;
    const float turn = (stick - facing) * eng::kDeg2Rad;
    // A positive turn is to the left (counter-clockwise seen from above).
    p->targetForward = Vector3Extension::RotateFromY_Rad(forward, left ? turn : -turn);
}
