/*
 * Moves one hub's output into the avatar input it serves. Each step runs the hub, finds the avatar
 * and its input, then writes the one value that the target's type calls for, whatever kind of
 * source produced it. The avatar is looked up anew every step, so a change of control takes effect
 * at the next one.
 */
#include "avatar/input/InputPostprocessController.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

void InputPostprocessController::Describe(eng::TypeInfo<InputPostprocessController>& t) {
    using T = InputPostprocessController;
    t.Field("AvatarInputName", &T::AvatarInputName);
    t.Field("NormalizeMagnitude", &T::NormalizeMagnitude);
    t.Field("playerCamera", &T::playerCamera);
    t.Field("hub", &T::hub);
}

AvatarOverallInput* InputPostprocessController::input() const {
    PlayerCameraController* rig = playerCamera.get();
    return rig ? rig->ControllableAvatar.get() : nullptr;
}

void InputPostprocessController::OnCreate() {
    hub = GetComponent<InputHubController>();
    playerCamera = GetComponentInParent<PlayerCameraController>(true);
    eng::Input::Current().setSimulateMouseWithTouches(false);
}

void InputPostprocessController::OnPhysicsStep() {
    InputHubController* h = hub.get();
    if (!h) return;
    h->Process();
    AvatarOverallInput* avatar = input();
    if (!avatar || !h->Input) return;
    AvatarOverallInput::VirtualInputComponent* target = avatar->inputs().Find(AvatarInputName);
    if (!target) return;
    const AvatarOverallInput::VirtualInputComponent& from = *h->Input;
    using Type = AvatarOverallInput::VirtualInputComponent::InputType;
    switch (target->Type) {
        case Type::Button:
            target->setIsPressed(from.isPressed());
            break;
        case Type::Direction: {
            eng::Vec2 d = from.Direction;
            // Only vectors longer than 1 are shortened: (3, 4) becomes (0.6, 0.8), while (0.3,
            // 0.4) keeps its length of 0.5. A zero vector never reaches normalized().
            if (NormalizeMagnitude && d.sqrMagnitude() > 1.0f) d = d.normalized();
            target->Direction = d;
            break;
        }
        case Type::Axis:
            target->Axis = NormalizeMagnitude ? std::clamp(from.Axis, -1.0f, 1.0f) : from.Axis;
            break;
    }
}
