// The static registry of experience gems. Gems do no per-frame work: the run manager calls
// RotateGems every 0.05 s to spin every gem from a few shared rotations and end their spawn
// animations, and CheckGemsColliders every 0.5 s to switch on only the pickup triggers of the gems
// near the player. The registry holds references only; gems unregister when they are destroyed.
// The drops left on the ground are bounded: past maxGems registered gems (the effect budget sets it;
// negative: no bound) the oldest one vanishes, uncollected, so a long run's floor does not fill up.
#pragma once

#include <vector>

#include "engine/core/Quat.h"

namespace eng {
class Transform;
}

class GemXP;

// One registered gem and the shared spin it follows.
struct GemXP_Data {
    GemXP* gemXP = nullptr;
    int index_quaternion = 0;

    GemXP_Data(GemXP* gem, int index) : gemXP(gem), index_quaternion(index) {}
};

// One shared spin about the vertical axis: a random start angle in [0, 180] degrees and a random
// speed in [80, 100] degrees per second.
struct RotationY_Data {
    eng::Quat quaternion;
    float speed = 1;

    RotationY_Data();
    void Rotate(float deltaTime);
};

class GemXP_Manager {
public:
    static inline std::vector<GemXP_Data> gems;
    static inline float spawn_animatin_time = 2;
    static inline int max_quaternions = 5;
    static inline int maxGems = -1;
    static inline std::vector<RotationY_Data> rotation_datas;  // created once, with the first gem

    static void AddGem(GemXP& gem);
    static void RemoveGem(GemXP& gem);
    static void CheckGemsColliders(eng::Transform& player);
    static void RotateGems(float deltaTime);

    // Calls received, for tools and tests.
    static inline int checkCalls = 0;
    static inline int rotateCalls = 0;
};
