// Points a split-body character's upper body at an enemy: every frame, while the enemy exists, the
// character's LookPoint is the enemy's position.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/squad/MultiSkeletalController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class MultiSkelet_TargetEnemy final : public eng::Component {
public:
    eng::Handle<eng::SceneObject> Enemy;
    eng::Handle<MultiSkeletalController> Multiskelet;

    MultiSkelet_TargetEnemy() = default;
    MultiSkelet_TargetEnemy(const MultiSkelet_TargetEnemy&) = default;

    static void Describe(eng::TypeInfo<MultiSkelet_TargetEnemy>& t);

protected:
    void OnUpdate() override;
};
