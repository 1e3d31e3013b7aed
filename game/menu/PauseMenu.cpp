/*
 * Builds the pause button, a layer with the menu's choices and a settings panel, then switches
 * between them on clicks and keys. open_ holds the state of this menu, while the static handle
 * lets other code ask Paused() without a reference to it. Resuming, restarting and going back to
 * the selection screen all pass through Hide before they touch the time scale. The Choice values
 * serve as indices into the names, the actions, the choices and the navigator's buttons alike.
 */
#include "game/menu/PauseMenu.h"

#include "engine/input/Input.h"
#include "engine/platform/AppSettings.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/UI_MainManager.h"
#include "game/menu/GameSettings.h"
#include "game/menu/MenuLayout.h"
#include "game/run/LevelManager.h"

namespace {

// Kept in the order of Choice; OnCreate uses each entry both as the object's name and as its
// caption.
constexpr const char* kChoiceNames[PauseMenu::ChoiceCount] = {"RESUME", "RESTART", "SETTINGS", "MENU",
                                                              "QUIT"};

// A level-up choice is on screen and waiting: only its answer may resume the run.
bool LevelupWaiting() {
    const Leveling_UI_LevelupWindow* window = LevelingManager::LevelupWindow.get();
    return window != nullptr && window->object().activeInHierarchy() && window->showingOffers();
}

}  // namespace

void PauseMenu::Describe(eng::TypeInfo<PauseMenu>& t) {
    t.Field("menuSceneName", &PauseMenu::menuSceneName);
    t.Method("Open", &PauseMenu::Open);
    t.Method("ResumeRun", &PauseMenu::ResumeRun);
}

bool PauseMenu::Paused() {
    // Hide does not clear the handle, so open_ has to be checked as well.
    const PauseMenu* menu = open_menu_.get();
    return menu != nullptr && menu->open_;
}

eng::Button* PauseMenu::choice(int i) const {
    return i >= 0 && i < static_cast<int>(choices_.size()) ? choices_[static_cast<size_t>(i)].get() : nullptr;
}

void PauseMenu::OnCreate() {
    using namespace menu_layout;
    // The pause button, top right, clear of the HUD's bars.
    eng::Button& pause = Button(transform(), "PauseButton", "II", {0, 0}, {76, 76},
                                {0.1f, 0.11f, 0.18f, 0.8f}, kLightText, 34);
    if (auto* rect = pause.object().GetComponent<eng::RectTransform>()) {
        // Anchor and pivot both sit in the parent's top right corner, so the offset below is
        // measured inward from it at any canvas size.
        rect->setAnchors({1, 1}, {1, 1});
        rect->setPivot({1, 1});
        rect->setAnchoredPosition({-24, -118});
    }
    pause.onClick.Add([this] { Open(); });
    pauseButton_ = &pause;

    eng::SceneObject& layer = Layer(transform(), "PauseLayer");
    layer_ = &layer;
    const float rowHeight = 72;
    // Five choices give 100 + 5 * 72 = 460. The rows then start at y = 120 and end at -168, each
    // 60 high with a gap of 12.
    const float height = 100 + rowHeight * static_cast<float>(ChoiceCount);
    eng::SceneObject& card = Card(layer.transform(), {460, height});
    Label(card.transform(), "Title", "PAUSED", {0, height / 2 - 48}, {420, 70}, 54, {1.0f, 0.8f, 0.4f, 1});
    auto& nav = card.AddComponent<MenuNavigator>();
    navigator_ = &nav;
    using Action = void (PauseMenu::*)();
    // Must follow the order of Choice too, or a caption would run another choice's action.
    static constexpr Action kActions[ChoiceCount] = {&PauseMenu::ResumeRun, &PauseMenu::RestartRun,
                                                     &PauseMenu::OpenSettings, &PauseMenu::BackToMenu,
                                                     &PauseMenu::QuitGame};
    for (int i = 0; i < ChoiceCount; ++i) {
        eng::Button& b =
            Button(card.transform(), kChoiceNames[i], kChoiceNames[i], {0, height / 2 - 110 - rowHeight * i},
                   {340, rowHeight - 12}, kButtonColor, kDarkText);
        b.onClick.Add(this, kActions[i]);
        choices_.emplace_back(&b);
        nav.buttons.emplace_back(&b);
    }

    // The panel hangs under this object and not under the pause layer, because OpenSettings
    // deactivates that layer and would hide the panel with it.
    eng::SceneObject& settingsObject = eng::Engine::Current().CreateObject("Settings", &transform());
    auto& rect = settingsObject.AddComponent<eng::RectTransform>();
    // Anchors at opposite corners with no size delta stretch the rectangle over the whole parent,
    // which the panel's own layer then fills.
    rect.setAnchors({0, 0}, {1, 1});
    rect.setSizeDelta({0, 0});
    SettingsPanel& settings = settingsObject.AddComponent<SettingsPanel>();
    settings.onClosed = [this] {
        if (!open_) return;
        if (eng::SceneObject* l = layer_.get()) l->SetActive(true);
        if (MenuNavigator* n = navigator_.get()) n->Focus(Settings);
    };
    settings_ = &settings;
}

void PauseMenu::OnFirstFrame() {
    GameSettings::Current().ApplyBudgets(LevelQualitySettings::Instance());
}

bool PauseMenu::MayPause() const {
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    // Without a HUD nothing can report the player's death, so pausing is allowed.
    return hud == nullptr || hud->isPlayerAlive;
}

void PauseMenu::OnUpdate() {
    // Once the run has ended the button goes: the end-of-run window has its own.
    if (eng::Button* button = pauseButton_.get();
        button != nullptr && button->object().activeSelf() != MayPause())
        button->object().SetActive(MayPause());
    const eng::Input& input = eng::Input::Current();
    const bool toggle =
        input.GetKeyDown(eng::KeyCode::Escape) || input.GetKeyDown(eng::KeyCode::GamepadStart);
    if (!open_) {
        if (toggle) Open();
        return;
    }
    const SettingsPanel* settings = settings_.get();
    // The Escape that closes the settings must not also resume the run, whichever component
    // updates first. If this one does, the panel is still open; if the panel does, it is already
    // closed but closedThisFrame() holds.
    if (settings != nullptr && (settings->isOpen() || settings->closedThisFrame())) return;
    if (toggle || input.GetKeyDown(eng::KeyCode::GamepadB)) ResumeRun();
}

void PauseMenu::Open() {
    // The on-screen button and the keys both arrive here, so the death check covers both.
    if (open_ || !MayPause()) return;
    open_ = true;
    open_menu_ = this;
    eng::Time::setTimeScale(0);
    // The layer goes on before the focus is set, since the navigator refuses buttons that are
    // inactive in the hierarchy.
    if (eng::SceneObject* layer = layer_.get()) layer->SetActive(true);
    if (MenuNavigator* nav = navigator_.get()) nav->Focus(Resume);
}

void PauseMenu::Hide() {
    // Cleared before the settings are closed: their onClosed callback would otherwise see an open
    // menu and switch the layer back on.
    open_ = false;
    if (eng::SceneObject* layer = layer_.get()) layer->SetActive(false);
    if (SettingsPanel* settings = settings_.get(); settings != nullptr && settings->isOpen())
        settings->Close();
}

void PauseMenu::ResumeRun() {
    // A call while the menu is closed must not start time that something else has stopped.
    if (!open_) return;
    Hide();
    // Back into a level-up choice the run stays stopped; the choice resumes it.
    if (!LevelupWaiting()) eng::Time::setTimeScale(1);
}

void PauseMenu::OpenSettings() {
    SettingsPanel* settings = settings_.get();
    if (!open_ || settings == nullptr) return;
    // The two windows swap places here; the panel's onClosed callback swaps them back and focuses
    // SETTINGS.
    if (eng::SceneObject* layer = layer_.get()) layer->SetActive(false);
    settings->Open();
}

void PauseMenu::RestartRun() {
    Hide();
    eng::Time::setTimeScale(1);
    // Without a LevelManager, loading the active scene again by name does the restart.
    if (LevelManager* run = LevelManager::Instance.get())
        run->Restart();
    else
        eng::Engine::Current().LoadScene(eng::Engine::Current().activeScene().name());
}

void PauseMenu::BackToMenu() {
    Hide();
    eng::Time::setTimeScale(1);
    eng::Engine::Current().LoadScene(menuSceneName);
}

void PauseMenu::QuitGame() {
    eng::AppSettings::RequestQuit();
}
