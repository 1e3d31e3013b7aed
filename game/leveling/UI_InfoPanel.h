// The HUD's coin label and the player's health bar. The coin label shows the coins of this run (the
// record's RunCoins, not its lifetime total) and is rewritten only when that count changed.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/leveling/SlopedSlider.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class UI_InfoPanel final : public eng::Component {
public:
    eng::Handle<SlopedSlider> ui_playerHP;
    eng::Handle<eng::Text> coinsTMP;

    void UpdateCoinsUI();

    static void Describe(eng::TypeInfo<UI_InfoPanel>& t);

private:
    long long writtenCoins_ = 0;
    bool hasWrittenCoins_ = false;
};
