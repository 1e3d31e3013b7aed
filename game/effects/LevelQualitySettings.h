// The scene's effect budget: the pools that bound dead bodies and blood pools, their lifetimes, the
// number of ragdolls allowed at once and the drops (gems, coins) left on the ground at most. On its
// first frame it hands these values to the enemy, ragdoll and gem statics and clears the run's live counters,
// which outlive a scene reload. It starts before the enemies, which count themselves on their first frame.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/effects/ObjectLimitPool.h"

namespace eng {
template <class T>
class TypeInfo;
}

class LevelQualitySettings final : public eng::Component {
public:
    static constexpr int ExecutionOrder = -90;

    int RagdollsAtOnce = 10;
    float DeadBodyLifetime = 4;
    float BloodLifetime = 120;
    int MaxGemsOnGround = 1500;  // negative: no bound
    eng::Handle<ObjectLimitPool> BodiesPool;
    eng::Handle<ObjectLimitPool> BloodPool;

    // The scene's settings (the first found, then cached); null when the scene has none.
    static LevelQualitySettings* Instance();

    static void Describe(eng::TypeInfo<LevelQualitySettings>& t);

protected:
    void OnFirstFrame() override;

private:
    static inline eng::Handle<LevelQualitySettings> _instance;
};
