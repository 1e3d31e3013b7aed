/*
 * Joins two separate records from the preference store, the coins in the saved player data and the
 * best run, into one line of text and places it in a new label.
 */
#include "game/menu/SelectionRecords.h"

#include <string>

#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/RecordJson.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/BestRun.h"
#include "game/menu/MenuLayout.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"

void SelectionRecords::Describe(eng::TypeInfo<SelectionRecords>&) {}

void SelectionRecords::OnFirstFrame() {
    const eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    int coins = 0;
    // The key is LevelManager's own, so the two cannot drift apart.
    const std::string stored = store.GetString(LevelManager::playerPrefsKey);
    if (!stored.empty())
        if (const auto record = eng::RecordJson::Parse<PlayerData>(stored)) coins = record->coins;
    const BestRun best = BestRun::Load(store);
    std::string text = "coins " + std::to_string(coins) + "    best " + BestRun::FormatTime(best.bestSeconds);
    // Until a level has been recorded the bracket is left out, rather than reading "level 0".
    if (best.bestLevel > 0) text += " (level " + std::to_string(best.bestLevel) + ")";

    eng::Text& label =
        menu_layout::Label(transform(), "Records", text, {0, 0}, {560, 44}, 26, {1.0f, 0.85f, 0.4f, 1});
    label.alignment = eng::TextAlignment::MiddleLeft;
    if (auto* rect = label.object().GetComponent<eng::RectTransform>()) {
        // Anchor and pivot share the top left corner: the label sits 30 units in and, with y up,
        // 24 down.
        rect->setAnchors({0, 1}, {0, 1});
        rect->setPivot({0, 1});
        rect->setAnchoredPosition({30, -24});
    }
    label_ = &label;
}
