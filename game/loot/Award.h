// An award a killed enemy hands to the player through a loot chest (coins, diamonds, healing, a map
// part): a shared data asset that grants an amount at once (Adding) and reacts when the reward
// particles standing for part of it reach the player (CollisionAction). The base does nothing.
#pragma once

#include <memory>

#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
}

namespace eng {
class SceneObject;
}

class Award {
public:
    eng::TemplateRef prefabAward;  // the effect a chest releases for this award; may be empty
    int stackCount = 1;            // units one released particle stands for (at least 1)

    virtual ~Award() = default;
    virtual void Adding(eng::SceneObject& /*player*/, int /*count*/) const {}
    virtual void CollisionAction(float /*count*/, eng::SceneObject& /*player*/,
                                 eng::SceneObject& /*clonePS*/) const {}
    virtual float Multiplier(eng::SceneObject& /*player*/) const { return 0; }

    const eng::TemplateRef& GetPS() const { return prefabAward; }
    int GetStackCount() const { return stackCount; }

    static void Describe(eng::TypeInfo<Award>& t);
};
