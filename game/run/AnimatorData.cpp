/*
 * Draws variant numbers: Min 1 and Max 3 give Range(1, 4), so 1, 2 or 3.
 */
#include "game/run/AnimatorData.h"

#include "engine/core/Random.h"

int AnimatorData::RandomDamageNumber() const {
    return eng::Random::Range(MinDamageNumber, MaxDamageNumber + 1);
}
int AnimatorData::RandomDeathNumber() const {
    return eng::Random::Range(MinDeathNumber, MaxDeathNumber + 1);
}
