// The wand item's level-up: the catalogue's wand levels are templates that each carry a WandTurret and
// one of these, and the leveler raises the turret on its own object by Levels calls to
// IncreaseLevelOfTurret when the object is created, before the turret's first burst counts its bolts
// (it runs first in the creation batch). Each catalogue level of the wand thus names how far its turret
// is raised; the turret itself keeps the interpolation. Without a turret on its object it does nothing.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class WandTurretLeveler final : public eng::Component {
public:
    static constexpr int ExecutionOrder = -10;

    int Levels = 0;

    WandTurretLeveler() = default;
    WandTurretLeveler(const WandTurretLeveler&) = default;

    static void Describe(eng::TypeInfo<WandTurretLeveler>& t);

protected:
    void OnCreate() override;
};
