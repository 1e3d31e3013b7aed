/*
 * Polls key and button presses each frame and forwards them to the car's controller, doing nothing
 * while the car handle is empty.
 */
#include "game/vehicles/VehicleKeys.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

void VehicleKeys::Describe(eng::TypeInfo<VehicleKeys>& t) {
    t.Field("car", &VehicleKeys::car);
    t.Field("pushForce", &VehicleKeys::pushForce);
}

void VehicleKeys::OnUpdate() {
    CarMoveController* c = car.get();
    if (!c) return;
    const eng::Input& input = eng::Input::Current();
    // GetKeyDown reports the press itself, so holding a key does not repeat the action.
    if (input.GetKeyDown(eng::KeyCode::R) || input.GetKeyDown(eng::GamepadButtonKey(eng::GamepadButton::Y)))
        c->ResetPosition();
    if (input.GetKeyDown(eng::KeyCode::Space) ||
        input.GetKeyDown(eng::GamepadButtonKey(eng::GamepadButton::A)))
        c->PushForward(pushForce);
    const eng::KeyCode wheelKeys[] = {eng::KeyCode::Alpha1, eng::KeyCode::Alpha2, eng::KeyCode::Alpha3,
                                      eng::KeyCode::Alpha4};
    // Keys map to zero-based wheel indices: key 1 toggles wheel 0, key 4 wheel 3.
    for (int i = 0; i < 4; ++i)
        if (input.GetKeyDown(wheelKeys[i])) c->ToggleWheel(i);
}
