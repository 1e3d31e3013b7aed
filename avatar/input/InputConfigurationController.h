// Sets up a player's input rig from the scene's configuration tree (ManagerInputController) once, at
// its first frame: the player index is the one of the camera rig above it (0 without one), and every
// input source among its children, inactive ones included, takes the template found under
// Player<index> / <name of the source's parent object> / <name of the source's object>.
//
// A source without a template keeps its own settings and the log says so in one line:
// "Input config not found! playerIndex = 1 input name = Move device name = Keyboard". Touchscreen
// sources (on objects named "Touchscreen") are set up in the scene and are skipped silently. Without
// a manager in the scene every source counts as without a template.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class InputConfigurationController final : public eng::Component {
public:
    static void Describe(eng::TypeInfo<InputConfigurationController>& t);

protected:
    void OnFirstFrame() override;
};
