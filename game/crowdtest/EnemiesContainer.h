// A list of scene objects a crowd test scene may keep its enemies in; it has no behaviour.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class EnemiesContainer final : public eng::Component {
public:
    std::vector<eng::Handle<eng::SceneObject>> enemies;

    EnemiesContainer() = default;
    EnemiesContainer(const EnemiesContainer&) = default;

    static void Describe(eng::TypeInfo<EnemiesContainer>& t);
};
