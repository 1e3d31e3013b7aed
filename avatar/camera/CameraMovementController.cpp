/*
 * Moves its object once per frame from avatar inputs. OnFirstFrame stores the avatar handle;
 * OnAfterUpdate reads the inputs through it, builds one movement vector, turns it by the basis
 * that Motion selects and adds it to the position. Inputs are looked up by name each frame, so a
 * changed name takes effect at once.
 */
#include "avatar/camera/CameraMovementController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void Describe(eng::EnumInfo<CameraMovementController::MotionType>& e) {
    e.Name("CameraMovementController.MotionType");
    e.Value("Local", CameraMovementController::MotionType::Local);
    e.Value("Global", CameraMovementController::MotionType::Global);
}

void CameraMovementController::Describe(eng::TypeInfo<CameraMovementController>& t) {
    using C = CameraMovementController;
    t.Field("HorizontalDirection", &C::HorizontalDirection);
    t.Field("RiseButton", &C::RiseButton);
    t.Field("DescendButton", &C::DescendButton);
    t.Field("input", &C::input);
    t.Field("Motion", &C::Motion);
    t.Field("Speed", &C::Speed);
    t.Method("ToggleMotionType", &C::ToggleMotionType);
}

void CameraMovementController::ToggleMotionType() {
    Motion = Motion == MotionType::Local ? MotionType::Global : MotionType::Local;
}

void CameraMovementController::OnFirstFrame() {
    input = GetComponentInParent<AvatarOverallInput>();
}

void CameraMovementController::OnAfterUpdate() {
    AvatarOverallInput* avatar = input.get();
    if (!avatar) return;
    const auto& inputs = avatar->inputs();
    const auto* horizontal = inputs.Find(HorizontalDirection);
    const auto* rise = inputs.Find(RiseButton);
    const auto* descend = inputs.Find(DescendButton);
    const eng::Vec2 plane = horizontal ? horizontal->Direction : eng::Vec2{};
    const float vertical = rise && rise->isPressed() ? 1.0f : descend && descend->isPressed() ? -1.0f : 0.0f;
    // The clamp shortens but does not lengthen: full sideways input with rise held, (1, 1, 0),
    // becomes about (0.71, 0.71, 0), while a half-tilted (0.5, 0, 0) stays as it is and moves at
    // half speed.
    const eng::Vec3 movement = eng::Vec3::ClampMagnitude({plane.x, vertical, plane.y}, 1.0f);

    eng::Transform& t = transform();
    const eng::Quat basis =
        Motion == MotionType::Local
            ? t.rotation()
            : eng::Quat::LookRotation(eng::Vec3::ProjectOnPlane(t.forward(), eng::Vec3::up()));
    t.setPosition(t.position() + basis * movement * Speed);
}
