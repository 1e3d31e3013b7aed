/*
 * Puts the run's coin count into the HUD label on request. Nothing here polls, so a changed count
 * shows only after the next call to UpdateCoinsUI.
 */
#include "game/leveling/UI_InfoPanel.h"

#include <charconv>

#include "engine/reflect/TypeRegistry.h"
#include "game/run/LevelManager.h"

void UI_InfoPanel::Describe(eng::TypeInfo<UI_InfoPanel>& t) {
    t.Field("ui_playerHP", &UI_InfoPanel::ui_playerHP);
    t.Field("coinsTMP", &UI_InfoPanel::coinsTMP);
    t.Method("UpdateCoinsUI", &UI_InfoPanel::UpdateCoinsUI);
}

void UI_InfoPanel::UpdateCoinsUI() {
    eng::Text* label = coinsTMP.get();
    const LevelManager* run = LevelManager::Instance.get();
    if (label == nullptr || run == nullptr || !run->playerData) return;
    const long long coins = run->playerData->RunCoins();  // this run's, not the record's total
    // The flag covers the first write: writtenCoins_ starts at 0, so without it a count of 0 would
    // match and the label would keep its old text.
    if (hasWrittenCoins_ && coins == writtenCoins_) return;
    char text[16];
    const auto [end, error] = std::to_chars(text, text + sizeof text, coins);
    if (error != std::errc{}) return;
    label->text.assign(text, end);
    writtenCoins_ = coins;
    hasWrittenCoins_ = true;
}
