// A flying projectile's mark on the ground: every frame after the movers ran, it keeps its object
// straight below its parent at the world height GroundHeight (the arena's floor), so that an arcing
// shell shows where it is over the ground. Put it on a child holding a Decal; it sets only the position.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ProjectileShadow final : public eng::Component {
public:
    float GroundHeight = 0;

    ProjectileShadow() = default;
    ProjectileShadow(const ProjectileShadow&) = default;

    static void Describe(eng::TypeInfo<ProjectileShadow>& t);

protected:
    void OnAfterUpdate() override;
};
