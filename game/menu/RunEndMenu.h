// Additions to the end-of-run window, on the window's object: when the window opens (its first
// frame) it records the run in BestRun (the HUD's time and level), adds a line with the level
// reached and the best time under the totals, MENU (back to the selection screen) and QUIT buttons
// under PLAY AGAIN, and keys and the pad for the three (MenuNavigator on the card). The card grows
// to make room. The counting-up and PLAY AGAIN stay the window's own.
#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class RunEndMenu final : public eng::Component {
public:
    eng::Handle<eng::RectTransform> card;
    eng::Handle<eng::Button> restartButton;
    std::string menuSceneName = "SelectCharacter";

    eng::Text* recordLine() const { return recordLine_.get(); }
    eng::Button* menuButton() const { return menuButton_.get(); }
    eng::Button* quitButton() const { return quitButton_.get(); }

    static void Describe(eng::TypeInfo<RunEndMenu>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Handle<eng::Text> recordLine_;
    eng::Handle<eng::Button> menuButton_;
    eng::Handle<eng::Button> quitButton_;
};
