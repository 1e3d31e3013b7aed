/*
 * Turns each input source's place in the hierarchy into a lookup key and has
 * ManagerInputController copy the matching template into it. Object names therefore act as data:
 * renaming a source or its parent object changes which template it gets.
 */
#include "avatar/input/InputConfigurationController.h"

#include <string>

#include "avatar/camera/PlayerCameraController.h"
#include "avatar/input/InputComponentController.h"
#include "avatar/input/ManagerInputController.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void InputConfigurationController::Describe(eng::TypeInfo<InputConfigurationController>& /*t*/) {}

void InputConfigurationController::OnFirstFrame() {
    const PlayerCameraController* rig = GetComponentInParent<PlayerCameraController>(true);
    const int playerIndex = rig ? rig->PlayerIndex : 0;
    ManagerInputController* manager = ManagerInputController::Instance.get();
    for (InputComponentController* source :
         object().GetComponentsInChildren<InputComponentController>(true)) {
        const eng::Transform* parent = source->transform().parent();
        const std::string inputName = parent ? parent->object().name() : std::string();
        const std::string& deviceName = source->object().name();
        // The null test comes first, so a scene with no manager falls through to the log. A
        // template of another class also ends up there, after the manager's own warning.
        if (manager && manager->ApplyInputConfiguration(source, playerIndex, inputName, deviceName)) continue;
        if (deviceName != "Touchscreen")
            eng::Log::Info("Input config not found! playerIndex = " + std::to_string(playerIndex) +
                           " input name = " + inputName + " device name = " + deviceName);
    }
}
