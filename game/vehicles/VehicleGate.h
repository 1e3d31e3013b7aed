// A gate that opens for the cart: while the opener is within openDistance of the door's entering
// point (of the gate's own position when the door has none) the door is open, otherwise closed. A
// change sets the door animator's "Open" parameter when the door has an animator, and the optional
// leaf slides up by openHeight (back down when closing) at slideSpeed units a second.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/vehicles/DoorData.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class VehicleGate final : public eng::Component {
public:
    DoorData door;
    eng::Handle<eng::Transform> opener;
    eng::Handle<eng::Transform> leaf;
    float openDistance = 8;
    float openHeight = 3;
    float slideSpeed = 4;

    VehicleGate() = default;
    VehicleGate(const VehicleGate&) = default;

    bool isOpen() const { return open_; }

    static void Describe(eng::TypeInfo<VehicleGate>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    bool open_ = false;
    eng::Vec3 leafClosed_{};
};
