// An award a killed enemy hands to the player through a loot chest (coins, diamonds, healing, a map
// part): a shared data asset that grants an amount at once (Adding) and reacts when the reward
// particles standing for part of it reach the player (CollisionAction). The base does nothing.
//
// Award assets are loaded with the scene's data and shared by reference; nothing changes them at run
// time. The four kinds add no fields:
//   Coin          Adding adds to the run's coin total and refreshes the HUD's coin label; a hit plays
//                 the effect's sound.
//   Diamond       a hit plays the effect's sound.
//   HealingAward  a hit heals the run's player by count / 20 hit points (capped at its maximum),
//                 refreshes the HUD's health bar and plays the effect's sound; nothing without a
//                 player argument.
//   PartMap       a hit plays the effect's sound.
// The effect's sound is the randomizer on the effect's root object when it has one, else its plain
// audio source, else none. Multiplier is kept for designers' subclasses; nothing calls it.
#pragma once

#include <memory>

#include "engine/scene/ObjectTemplate.h"

namespace eng {
template <class T>
class TypeInfo;
class SceneObject;
}  // namespace eng

class Award {
public:
    eng::TemplateRef prefabAward;  // the effect a chest releases for this award; may be empty
    int stackCount = 1;            // units one released particle stands for (at least 1)

    virtual ~Award() = default;
    // Grants `count` units at once to the player character's object.
    virtual void Adding(eng::SceneObject& /*player*/, int /*count*/) const {}
    // `count` units arrived through particles of `clonePS` (the effect made from prefabAward);
    // `player` is null when the target is gone.
    virtual void CollisionAction(float /*count*/, eng::SceneObject* /*player*/,
                                 eng::SceneObject& /*clonePS*/) const {}
    virtual float Multiplier(eng::SceneObject& /*player*/) const { return 0; }

    const eng::TemplateRef& GetPS() const { return prefabAward; }
    int GetStackCount() const { return stackCount; }

    // Plays the effect's sound: the randomizer on `clonePS` itself first, else its audio source.
    static void PlayEffectSound(eng::SceneObject& clonePS);

    static void Describe(eng::TypeInfo<Award>& t);
};

class Coin final : public Award {
public:
    void Adding(eng::SceneObject& player, int count) const override;
    void CollisionAction(float count, eng::SceneObject* player, eng::SceneObject& clonePS) const override;
    static void Describe(eng::TypeInfo<Coin>& t);
};

class Diamond final : public Award {
public:
    void Adding(eng::SceneObject& /*player*/, int /*count*/) const override {}
    void CollisionAction(float count, eng::SceneObject* player, eng::SceneObject& clonePS) const override;
    static void Describe(eng::TypeInfo<Diamond>& t);
};

class HealingAward final : public Award {
public:
    void Adding(eng::SceneObject& /*player*/, int /*count*/) const override {}
    void CollisionAction(float count, eng::SceneObject* player, eng::SceneObject& clonePS) const override;
    static void Describe(eng::TypeInfo<HealingAward>& t);
};

class PartMap final : public Award {
public:
    void Adding(eng::SceneObject& /*player*/, int /*count*/) const override {}
    void CollisionAction(float count, eng::SceneObject* player, eng::SceneObject& clonePS) const override;
    static void Describe(eng::TypeInfo<PartMap>& t);
};
