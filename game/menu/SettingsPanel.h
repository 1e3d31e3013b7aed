// The settings window, shared by the pause menu and the selection screen. It builds its own card
// under its object (a dimmed layer over the screen) at creation: one row per setting, showing the
// name and the value, and BACK. A click on a row, Enter or Right steps the value forward (wrapping),
// Left steps it back; every change is stored at once (GameSettings::SaveCurrent) and applied
// (GameSettings::Apply, with the scene's LevelQualitySettings). BACK, Escape or the pad's B close
// the window and call onClosed. While open, the `underneath` menu reads no keys.
//
// Open() shows it and Close() hides it; it starts hidden. It works at time scale 0.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/menu/GameSettings.h"
#include "game/menu/MenuNavigator.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class SettingsPanel final : public eng::Component {
public:
    enum Row {
        MasterVolume,
        EffectsVolume,
        MusicVolume,
        Fullscreen,
        WindowSize,
        RenderScale,
        Shadows,
        Quality,
        DamageNumbers,
        Back,
        RowCount
    };

    // A menu under the window (the selection screen's): it stops reading keys while this is open.
    eng::Handle<MenuNavigator> underneath;
    std::function<void()> onClosed;

    void Open();
    void Close();
    bool isOpen() const;
    // Closed during the current frame: the key that closed it belongs to no other window.
    bool closedThisFrame() const;
    // Steps row `row` by `direction` (+1 forward, -1 back), stores and applies the settings.
    void Step(int row, int direction);
    // What row `row` shows, e.g. "Master volume: 80%".
    std::string RowText(int row) const;
    eng::Button* RowButton(int row) const;
    MenuNavigator* navigator() const { return navigator_.get(); }

    static void Describe(eng::TypeInfo<SettingsPanel>& t);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Refresh();

    eng::Handle<eng::SceneObject> layer_;
    eng::Handle<MenuNavigator> navigator_;
    std::vector<eng::Handle<eng::Button>> rows_;
    uint64_t closedFrame_ = UINT64_MAX;
};
