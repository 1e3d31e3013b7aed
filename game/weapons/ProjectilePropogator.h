// The straight mover of projectile templates: moves its object along its own forward direction at
// Speed world units per second of game time, once per physics step (by Speed times the step), so the
// path a round covers between the poses triggers see is the same at any frame rate. It only sets the
// position; the orientation is the weapon's (or another modifier's) business. A projectile with a
// kinematic body is teleported by these writes, so triggers see it at the pose of each physics step,
// not swept between them.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ProjectilePropogator final : public eng::Component {
public:
    float Speed = 0;

    ProjectilePropogator() = default;
    ProjectilePropogator(const ProjectilePropogator&) = default;

    static void Describe(eng::TypeInfo<ProjectilePropogator>& t);

protected:
    void OnPhysicsStep() override;
};
