// A projectile's look that turns: rotates its object about its own up axis at DegreesPerSecond of
// game time, every frame (frozen while the game is paused). It sets only the orientation, so it goes on
// a visual child of a projectile whose position a weapon or a mover writes.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ProjectileSpin final : public eng::Component {
public:
    float DegreesPerSecond = 0;

    ProjectileSpin() = default;
    ProjectileSpin(const ProjectileSpin&) = default;

    static void Describe(eng::TypeInfo<ProjectileSpin>& t);

protected:
    void OnUpdate() override;
};
