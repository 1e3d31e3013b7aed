#include "game/leveling/PickupReward.h"

#include "game/leveling/UI_MainManager.h"
#include "game/run/LevelManager.h"

void GrantPickupReward(float exp, int coins) {
    UI_MainManager* hud = UI_MainManager::Instance.get();
    if (hud != nullptr) hud->AddExp(exp);
    LevelManager* run = LevelManager::Instance.get();
    if (run != nullptr && run->playerData) run->playerData->AddCoins(coins);
    // Looked up again: a level-up inside AddExp may have changed the scene's HUD.
    hud = UI_MainManager::Instance.get();
    if (hud != nullptr) {
        if (UI_InfoPanel* panel = hud->infoPanel.get()) panel->UpdateCoinsUI();
    }
}
