// Marks the object that coordinates the allies and the doors of a vehicle scene; it holds nothing.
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
};
