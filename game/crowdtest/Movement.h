// Moves its object at a constant world velocity, movementVector units a second, every frame.
#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class Movement final : public eng::Component {
public:
    eng::Vec3 movementVector{};

    Movement() = default;
    Movement(const Movement&) = default;

    static void Describe(eng::TypeInfo<Movement>& t);

protected:
    void OnUpdate() override;
};
