/*
 * Each frame turns two input axes into a flat direction and passes it to a controlled component
 * looked up once, at the first frame. The stored handle is resolved again on every update, so
 * nothing is called once that component is gone.
 */
#include "game/vehicles/JoystickPlayerController.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "game/vehicles/IJoystickControlled.h"

using eng::Vec3;

void JoystickPlayerController::Describe(eng::TypeInfo<JoystickPlayerController>&) {}

Vec3 JoystickPlayerController::DirectionFromAxes(float horizontal, float vertical, const Vec3& camForward,
                                                 const Vec3& camRight) {
    Vec3 w = camForward * vertical + camRight * horizontal;
    // Flattening comes before measuring, so a pitched camera does not shorten the result: axes (0,
    // 1) with forward (0, -0.6, 0.8) give (0, 0, 0.8), then (0, 0, 1).
    w.y = 0;
    const float len = w.magnitude();
    // A near-zero length gives zero instead of a division that would blow up noise.
    return len > 1e-5f ? w / len : Vec3::zero();
}

void JoystickPlayerController::OnFirstFrame() {
    std::vector<eng::Component*> all;
    object().GetComponents<eng::Component>(all);
    for (eng::Component* c : all) {
        if (dynamic_cast<IJoystickControlled*>(c)) {
            ship_ = eng::Handle<eng::Component>(c);
            break;
        }
    }
}

IJoystickControlled* JoystickPlayerController::Ship() const {
    eng::Component* c = ship_.get();
    return c ? dynamic_cast<IJoystickControlled*>(c) : nullptr;
}

void JoystickPlayerController::OnUpdate() {
    IJoystickControlled* ship = Ship();
    if (!ship) return;
    const eng::Input& input = eng::Input::Current();
    Vec3 forward = Vec3::forward(), right = Vec3::right();
    if (eng::Camera* cam = eng::Camera::main()) {
        forward = cam->transform().forward();
        right = cam->transform().right();
    }
    ship->MoveByJoystick(
        DirectionFromAxes(input.GetAxis("Horizontal"), input.GetAxis("Vertical"), forward, right));
}
