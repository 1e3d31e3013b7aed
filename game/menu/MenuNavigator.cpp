/*
 * Each frame this turns key, d-pad and stick input into at most one action on a list of buttons: a
 * focus move, an adjust callback or a press. Focus and Move accept only an index that passes
 * Usable and then call Highlight, which repaints the images from cached base colours. OnEnable and
 * SetListening stamp the same frame number, and OnUpdate skips the frame that carries it.
 */
#include "game/menu/MenuNavigator.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "game/menu/PauseMenu.h"

namespace {

using eng::KeyCode;

bool AnyDown(const eng::Input& input, std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (input.GetKeyDown(k)) return true;
    return false;
}

// The stick's direction past half way on one axis, and whether it just got there.
int StickStep(float value, int& last) {
    // Going from 0.2 to 0.6 returns 1, holding at 0.7 returns 0, and falling back under half way
    // also returns 0 but arms the next step.
    const int now = value > 0.5f ? 1 : value < -0.5f ? -1 : 0;
    const int step = now != last ? now : 0;
    last = now;
    return step;
}

// Closes 45% of each channel's gap to full, so 0.2 becomes 0.56; alpha is kept.
eng::Color Lighter(eng::Color c) {
    return {c.r + (1 - c.r) * 0.45f, c.g + (1 - c.g) * 0.45f, c.b + (1 - c.b) * 0.45f, c.a};
}

}  // namespace

void MenuNavigator::Describe(eng::TypeInfo<MenuNavigator>& t) {
    t.Field("buttons", &MenuNavigator::buttons);
    t.Field("focused", &MenuNavigator::focused);
    t.Field("listening", &MenuNavigator::listening);
    t.Field("pausable", &MenuNavigator::pausable);
}

bool MenuNavigator::Usable(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) return false;
    const eng::Button* b = buttons[static_cast<size_t>(index)].get();
    return b != nullptr && b->object().activeInHierarchy() && b->interactable;
}

void MenuNavigator::OnEnable() {
    stickX_ = stickY_ = 0;
    enabledFrame_ = eng::Time::frameCount();
    if (!Usable(focused)) Move(1);
    Highlight();
}

void MenuNavigator::Focus(int index) {
    // An unusable index leaves the focus where it was.
    if (Usable(index)) focused = index;
    Highlight();
}

void MenuNavigator::Move(int step) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0) return;
    int i = focused;
    for (int tries = 0; tries < n; ++tries) {
        // The second modulo is for negative steps: with 3 buttons, -1 from index 0 gives (-1 + 3)
        // % 3 = 2. After n tries without a usable button the focus stays.
        i = ((i + step) % n + n) % n;
        if (Usable(i)) {
            focused = i;
            break;
        }
    }
    Highlight();
}

void MenuNavigator::SetListening(bool on) {
    listening = on;
    enabledFrame_ = eng::Time::frameCount();
}

void MenuNavigator::PressFocused() {
    if (Usable(focused)) buttons[static_cast<size_t>(focused)]->Press();
}

void MenuNavigator::Highlight() {
    // The designer's colours are taken the first time, so a tint never builds on a tint.
    if (baseColors_.size() != buttons.size()) {
        baseColors_.clear();
        for (const auto& b : buttons) {
            const eng::Image* image = b ? b->object().GetComponent<eng::Image>() : nullptr;
            // A missing image still gets an entry, so that indices here match those in buttons.
            baseColors_.push_back(image != nullptr ? image->color : eng::Color::white());
        }
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        eng::Image* image = buttons[i] ? buttons[i]->object().GetComponent<eng::Image>() : nullptr;
        if (image != nullptr)
            image->color = static_cast<int>(i) == focused ? Lighter(baseColors_[i]) : baseColors_[i];
    }
}

void MenuNavigator::OnUpdate() {
    if (!listening || eng::Time::frameCount() == enabledFrame_ || (pausable && PauseMenu::Paused())) return;
    const eng::Input& input = eng::Input::Current();
    // Both axes are sampled before the chain below, so each keeps its last direction up to date
    // even when another input wins the frame.
    const int stickY = StickStep(input.GetAxis("Gamepad Left Y"), stickY_);
    const int stickX = StickStep(input.GetAxis("Gamepad Left X"), stickX_);
    if (AnyDown(input, {KeyCode::UpArrow, KeyCode::W, KeyCode::GamepadDPadUp}) || stickY > 0) {
        Move(-1);
    } else if (AnyDown(input, {KeyCode::DownArrow, KeyCode::S, KeyCode::GamepadDPadDown}) || stickY < 0) {
        Move(1);
    } else if (AnyDown(input, {KeyCode::LeftArrow, KeyCode::A, KeyCode::GamepadDPadLeft}) || stickX < 0) {
        // An empty std::function throws when called, so it is tested first.
        if (!onAdjust)
            Move(-1);
        else if (Usable(focused))
            onAdjust(focused, -1);
    } else if (AnyDown(input, {KeyCode::RightArrow, KeyCode::D, KeyCode::GamepadDPadRight}) || stickX > 0) {
        if (!onAdjust)
            Move(1);
        else if (Usable(focused))
            onAdjust(focused, 1);
    } else if (AnyDown(input, {KeyCode::Return, KeyCode::Space, KeyCode::GamepadA})) {
        PressFocused();
    }
}
