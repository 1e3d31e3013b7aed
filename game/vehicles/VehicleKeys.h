// Keyboard and gamepad shortcuts for the cart's designer controls: R or the gamepad's Y resets it,
// 1 to 4 knock a wheel off or put it back, Space or the gamepad's A gives a push forward.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/vehicles/CarMoveController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class VehicleKeys final : public eng::Component {
public:
    eng::Handle<CarMoveController> car;
    float pushForce = 40;  // impulse of a push

    VehicleKeys() = default;
    VehicleKeys(const VehicleKeys&) = default;

    static void Describe(eng::TypeInfo<VehicleKeys>& t);

protected:
    void OnUpdate() override;
};
