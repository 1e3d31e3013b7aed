// Keys and the gamepad for a menu of buttons: Up/Down (W/S, the pad's d-pad or left stick) move the
// focus, Enter, Space or the pad's A press the focused button, Left/Right (A/D, d-pad, stick) call
// onAdjust with the focused index and -1 or +1, or, without onAdjust, move the focus too (menus laid
// out in a row). The focused button's image is drawn lighter. The
// mouse and touches press the buttons as always; the navigator only adds the other devices.
//
// It reads Input every frame and uses no game time, so it works while the run is paused. Inactive or
// missing buttons are skipped by the focus. The stick moves the focus once per tilt past half way.
// Keys in the frame the menu appears are not read (the press that opened it). While `listening` is off
// (another window on top) it reads nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class MenuNavigator final : public eng::Component {
public:
    std::vector<eng::Handle<eng::Button>> buttons;
    int focused = 0;
    bool listening = true;
    bool pausable = false;
    // Left/Right on the focused button: (index, -1 or +1).
    std::function<void(int, int)> onAdjust;

    void Focus(int index);
    // Moves the focus by `step` buttons, skipping inactive ones and wrapping around.
    void Move(int step);
    void PressFocused();
    // Turns reading on or off; either way the keys of the current frame are not read (they belong
    // to the window that opened or closed).
    void SetListening(bool on);

    static void Describe(eng::TypeInfo<MenuNavigator>& t);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    bool Usable(int index) const;
    void Highlight();

    std::vector<eng::Color> baseColors_;
    int stickY_ = 0;  // the stick's last direction past half way: -1, 0 or 1
    int stickX_ = 0;
    uint64_t enabledFrame_ = 0;  // the press that opened a menu is not its first press
};
