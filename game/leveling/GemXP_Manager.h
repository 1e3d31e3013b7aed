// The static registry of experience gems: the run manager calls CheckGemsColliders every 0.5 s to
// switch on the pickup triggers of the gems near the player, and RotateGems every 0.05 s to spin them.
#pragma once

namespace eng {
class Transform;
}

class GemXP_Manager {
public:
    static void CheckGemsColliders(eng::Transform& player);
    static void RotateGems(float deltaTime);

    // Calls received, for tools and tests.
    static inline int checkCalls = 0;
    static inline int rotateCalls = 0;
};
