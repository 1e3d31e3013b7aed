#include "game/leveling/Leveling_UI_LevelupWindow.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "game/leveling/LevelingManager.h"
#include "game/menu/PauseMenu.h"
#include "game/run/RunStats.h"

namespace {

template <class T>
T* At(const std::vector<eng::Handle<T>>& list, int i) {
    return static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)].get() : nullptr;
}

void SetText(eng::Text* label, const std::string& text) {
    if (label != nullptr) label->text = text;
}

constexpr eng::KeyCode kMainRowKeys[Leveling_UI_LevelupWindow::kOffers] = {
    eng::KeyCode::Alpha1, eng::KeyCode::Alpha2, eng::KeyCode::Alpha3};
constexpr eng::KeyCode kKeypadKeys[Leveling_UI_LevelupWindow::kOffers] = {
    eng::KeyCode::Keypad1, eng::KeyCode::Keypad2, eng::KeyCode::Keypad3};

}  // namespace

void Leveling_UI_LevelupWindow::Describe(eng::TypeInfo<Leveling_UI_LevelupWindow>& t) {
    t.Field("Buttons", &Leveling_UI_LevelupWindow::Buttons);
    t.Field("ItemIcons", &Leveling_UI_LevelupWindow::ItemIcons);
    t.Field("ItemName", &Leveling_UI_LevelupWindow::ItemName);
    t.Field("ItemDescriptions", &Leveling_UI_LevelupWindow::ItemDescriptions);
    t.Field("ItemLevels", &Leveling_UI_LevelupWindow::ItemLevels);
    t.Method("ButtonClick", &Leveling_UI_LevelupWindow::ButtonClick);
}

void Leveling_UI_LevelupWindow::WireButtons() {
    // Bound to this component, so a press after the window is gone calls nothing, and wiring the
    // same button again is recognised.
    using Choice = void (Leveling_UI_LevelupWindow::*)();
    static constexpr Choice kChoices[kOffers] = {&Leveling_UI_LevelupWindow::Choose0,
                                                 &Leveling_UI_LevelupWindow::Choose1,
                                                 &Leveling_UI_LevelupWindow::Choose2};
    for (int i = 0; i < kOffers; ++i) {
        eng::Button* button = At(Buttons, i);
        if (button != nullptr && !button->onClick.Contains(this, kChoices[i]))
            button->onClick.Add(this, kChoices[i]);
    }
}

void Leveling_UI_LevelupWindow::OnEnable() {
    WireButtons();
    CurrentVariants = LevelingManager::GetRandomForLevelup(kOffers, 1.0f, true);
    bool complete = CurrentVariants.size() >= static_cast<size_t>(kOffers);
    for (int j = 0; complete && j < kOffers; ++j)
        complete = CurrentVariants[static_cast<size_t>(j)] != nullptr;
    if (!complete) {
        // Nothing to choose from: the level-up passes without a choice.
        Close();
        return;
    }
    for (int j = 0; j < kOffers; ++j) {
        const ItemLevel& offer = *CurrentVariants[static_cast<size_t>(j)];
        if (eng::Image* icon = At(ItemIcons, j)) icon->setSprite(offer.ItemLevelSprite);
        SetText(At(ItemDescriptions, j), offer.ItemLevelDescription);
        SetText(At(ItemName, j), offer.ItemLevelName);
        SetText(At(ItemLevels, j), std::to_string(offer.Level + 1));
    }
    showing_ = true;
}

void Leveling_UI_LevelupWindow::OnUpdate() {
    // An open pause menu is on top: the choice waits under it.
    if (!showing_ || PauseMenu::Paused()) return;
    const eng::Input& input = eng::Input::Current();
    for (int j = 0; j < kOffers; ++j) {
        if (input.GetKeyDown(kMainRowKeys[j]) || input.GetKeyDown(kKeypadKeys[j])) {
            ButtonClick(j);
            return;
        }
    }
}

void Leveling_UI_LevelupWindow::ButtonClick(int i) {
    if (!showing_ || PauseMenu::Paused()) return;
    showing_ = false;
    RunStats::LevelupTaken();
    if (i >= 0 && static_cast<size_t>(i) < CurrentVariants.size()) {
        if (const ItemLevelPtr offer = CurrentVariants[static_cast<size_t>(i)]) {
            // The give is by name: a held item rises one level, a new one arrives at its first level.
            // Its result is not used; a failed give simply gives nothing.
            if (offer->itsWeapon)
                LevelingManager::GivePlayerWeapon(offer);
            else
                LevelingManager::GivePlayerArtifact(offer);
        }
    }
    Close();
}

void Leveling_UI_LevelupWindow::Close() {
    showing_ = false;
    eng::Time::setTimeScale(1);
    object().SetActive(false);
}
