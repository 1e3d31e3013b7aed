#include "game/leveling/GemXP_Manager.h"

// Gems register here once they exist in the run; until then there is nothing to check or spin.
void GemXP_Manager::CheckGemsColliders(eng::Transform& /*player*/) {
    ++checkCalls;
}
void GemXP_Manager::RotateGems(float /*deltaTime*/) {
    ++rotateCalls;
}
