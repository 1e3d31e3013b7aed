// The scene's input configuration tree: templates of input sources per player, input and device.
//
// Its children are named "Player" + the player index ("Player0", "Player1"...), under each one child
// per avatar input name, and under each of those one child per device name ("Keyboard", "Mouse",
// "Gamepad"...) carrying the source component that serves as the template. At creation the manager
// becomes `Instance` (a later manager replaces an earlier one; the handle reads empty once it is gone).
//
// ApplyInputConfiguration copies every public field of the target source's class, inherited ones
// included, from the template through the type registry. References are copied as references: the
// output record too, so the configured source afterwards writes into the template's record (several
// sources configured from one template share it). It returns false, with nothing copied, when a
// step of the path finds nothing, and also when the template is not of the target's class (one
// warning names both classes).
#pragma once

#include <string>

#include "avatar/input/InputComponentController.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

class ManagerInputController final : public eng::Component {
public:
    static inline eng::Handle<ManagerInputController> Instance;

    bool ApplyInputConfiguration(InputComponentController* target, int playerIndex,
                                 const std::string& inputName, const std::string& deviceName);

    static void Describe(eng::TypeInfo<ManagerInputController>& t);

protected:
    void OnCreate() override { Instance = this; }
};
