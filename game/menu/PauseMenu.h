// The run's pause: Escape, the pad's Start or the on-screen pause button (top right) open a menu over
// the run with RESUME, RESTART, SETTINGS, MENU (back to the selection screen) and QUIT. It builds its
// button and its window under its own object (the HUD's canvas) at creation.
//
// Time: opening sets the time scale to 0, as the level-up window does. Resuming sets it back to 1
// unless a level-up choice is on screen, which keeps the run stopped until it is answered: a pause
// opened during a level-up returns to the choice, and the choice never resumes the run behind an
// open pause (the level-up window ignores its keys and buttons while Paused()). RESTART and MENU load
// a scene and put the time scale back to 1 first, since it outlives the scene. Escape, Start or the
// pad's B while open resume; while the settings are open they close only the settings. The run
// cannot be paused once the player has died (the end-of-run window is up); the button is then hidden.
//
// On its first frame (before the effect budget reads its values) it applies the stored quality budgets.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/menu/MenuNavigator.h"
#include "game/menu/SettingsPanel.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class PauseMenu final : public eng::Component {
public:
    static constexpr int ExecutionOrder = -95;  // before LevelQualitySettings (-90)
    enum Choice { Resume, Restart, Settings, Menu, Quit, ChoiceCount };

    std::string menuSceneName = "SelectCharacter";

    void Open();
    void ResumeRun();
    void OpenSettings();
    void RestartRun();
    void BackToMenu();
    void QuitGame();
    bool isOpen() const { return open_; }

    eng::Button* pauseButton() const { return pauseButton_.get(); }
    eng::Button* choice(int i) const;
    SettingsPanel* settings() const { return settings_.get(); }

    // A pause menu of a live scene is open.
    static bool Paused();

    static void Describe(eng::TypeInfo<PauseMenu>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    bool MayPause() const;
    void Hide();

    static inline eng::Handle<PauseMenu> open_menu_;
    eng::Handle<eng::Button> pauseButton_;
    eng::Handle<eng::SceneObject> layer_;
    eng::Handle<MenuNavigator> navigator_;
    eng::Handle<SettingsPanel> settings_;
    std::vector<eng::Handle<eng::Button>> choices_;
    bool open_ = false;
};
