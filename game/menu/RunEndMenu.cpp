/*
 * In one pass on the first frame this stores the run's result, reads the best run back and extends
 * the end-of-run card with a record line, two buttons and a navigator. The result is submitted
 * before the best is loaded, so the line can already show a record set by this run. The pass is
 * meant to run once, as a second one would enlarge the card and add the buttons again.
 */
#include "game/menu/RunEndMenu.h"

#include "engine/platform/AppSettings.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/leveling/UI_MainManager.h"
#include "game/menu/BestRun.h"
#include "game/menu/MenuLayout.h"
#include "game/menu/MenuNavigator.h"

void RunEndMenu::Describe(eng::TypeInfo<RunEndMenu>& t) {
    t.Field("card", &RunEndMenu::card);
    t.Field("restartButton", &RunEndMenu::restartButton);
    t.Field("menuSceneName", &RunEndMenu::menuSceneName);
}

void RunEndMenu::OnFirstFrame() {
    float seconds = 0;
    int level = 0;
    if (const UI_MainManager* hud = UI_MainManager::Instance.get()) {
        seconds = hud->timer;
        // The recorded level is one above the HUD's counter, so 4 is stored and shown as 5.
        // Without a HUD, time and level stay 0.
        level = hud->currentLevel + 1;
    }
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    BestRun::Submit(store, seconds, level);
    const BestRun best = BestRun::Load(store);

    eng::RectTransform* cardRect = card.get();
    // The run is already submitted here, so a missing card costs only the additions to the window.
    if (cardRect == nullptr) return;
    using namespace menu_layout;
    // Room for the record line and a row of two buttons below PLAY AGAIN.
    const eng::Vec2 size = cardRect->sizeDelta();
    cardRect->setSizeDelta({size.x, size.y + 160});
    eng::Transform& parent = cardRect->transform();
    // A card 400 high grows to 560, which puts the bottom at -280, the two buttons at -220 and the
    // record line at -50.
    const float bottom = -(size.y + 160) / 2;
    recordLine_ =
        &Label(parent, "Record",
               "level " + std::to_string(level) + "    best " + BestRun::FormatTime(best.bestSeconds),
               {0, bottom + 230}, {480, 40}, 28, {0.8f, 0.82f, 0.9f, 1});
    eng::Button* restart = restartButton.get();
    if (auto* rect = restart != nullptr ? restart->object().GetComponent<eng::RectTransform>() : nullptr)
        rect->setAnchoredPosition({rect->anchoredPosition().x, rect->anchoredPosition().y + 76});
    eng::Button& menu =
        Button(parent, "Menu", "MENU", {-110, bottom + 60}, {200, 60}, kRowColor, kLightText, 26);
    // The scene name is copied into the callback, so the click does not depend on this component.
    menu.onClick.Add([scene = menuSceneName] { eng::Engine::Current().LoadScene(scene); });
    eng::Button& quit =
        Button(parent, "Quit", "QUIT", {110, bottom + 60}, {200, 60}, kRowColor, kLightText, 26);
    quit.onClick.Add([] { eng::AppSettings::RequestQuit(); });
    menuButton_ = &menu;
    quitButton_ = &quit;
    auto& nav = cardRect->object().AddComponent<MenuNavigator>();
    // Without a restart button MENU takes index 0 and gets the first focus.
    if (restart != nullptr) nav.buttons.emplace_back(restart);
    nav.buttons.emplace_back(&menu);
    nav.buttons.emplace_back(&quit);
    nav.Focus(0);
}
