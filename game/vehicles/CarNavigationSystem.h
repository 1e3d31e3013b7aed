// Marks the object that coordinates the allies and the doors of a vehicle scene; it holds nothing.
// On its first frame it gives the scene a navigation mesh built from the scene's ground (static box
// and plane colliders) when there is none yet, so allies can walk; a scene without walkable ground
// gets one line in the log and allies stand still.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CarNavigationSystem final : public eng::Component {
public:
    CarNavigationSystem() = default;
    CarNavigationSystem(const CarNavigationSystem&) = default;
    static void Describe(eng::TypeInfo<CarNavigationSystem>&) {}

protected:
    void OnFirstFrame() override;
};
