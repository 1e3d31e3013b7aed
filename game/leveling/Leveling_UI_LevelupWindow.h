// The level-up choice window. The HUD pauses the run and activates the window's object at every
// level-up; on activation the window asks the leveling manager for three offers and shows them. A
// press of choice button i (or, on a desktop, key i + 1 on the main row or the keypad) gives offer i
// by name, sets the time scale back to 1 and hides the window. While the pause menu is open the
// window takes no choice (its keys and buttons wait), so it never resumes the run behind the pause.
//
// The window never shows a partial set: fewer than three offers, or an empty one among the first
// three, hides it at once and resumes the run. A failed give still resumes. An offer is taken once:
// presses while no offers are showing do nothing.
//
// The window wires its own buttons (Buttons[i] takes offer i) each time it opens, once per button;
// designer data names the buttons and need not wire their presses. It works at time scale 0: its per-frame
// key check reads Input every frame and uses no game time, and nothing it does per frame allocates.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/leveling/LevelingContents.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class Leveling_UI_LevelupWindow : public eng::Component {
public:
    static constexpr int kOffers = 3;

    Leveling_UI_LevelupWindow() = default;
    // Designer references only: a copy shows no offers until it is opened itself.
    Leveling_UI_LevelupWindow(const Leveling_UI_LevelupWindow& other)
        : Component(other),
          Buttons(other.Buttons),
          ItemIcons(other.ItemIcons),
          ItemName(other.ItemName),
          ItemDescriptions(other.ItemDescriptions),
          ItemLevels(other.ItemLevels) {}

    std::vector<eng::Handle<eng::Button>> Buttons;         // the choice buttons, offer 0..2
    std::vector<eng::Handle<eng::Image>> ItemIcons;        // offer icons
    std::vector<eng::Handle<eng::Text>> ItemName;          // offer names
    std::vector<eng::Handle<eng::Text>> ItemDescriptions;  // offer descriptions
    std::vector<eng::Handle<eng::Text>> ItemLevels;        // offer level numbers (level index + 1)
    std::vector<ItemLevelPtr> CurrentVariants;             // the offers last built; kept until the next

    // Takes offer i: gives it by name, resumes the run and hides the window.
    void ButtonClick(int i);
    // The offers are on screen and waiting for a choice.
    bool showingOffers() const { return showing_; }

    static void Describe(eng::TypeInfo<Leveling_UI_LevelupWindow>& t);

protected:
    void OnEnable() override;
    void OnDisable() override { showing_ = false; }
    void OnUpdate() override;

private:
    void WireButtons();
    void Choose0() { ButtonClick(0); }
    void Choose1() { ButtonClick(1); }
    void Choose2() { ButtonClick(2); }
    void Close();

    bool showing_ = false;
};
