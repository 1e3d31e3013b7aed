/*
 * Hands itself to the run manager, if there is one.
 */
#include "game/effects/BloodPool.h"

#include "game/run/LevelManager.h"

void BloodPool::OnFirstFrame() {
    if (LevelManager* run = LevelManager::Instance.get()) run->AddNewBloodEffect(*this);
}
