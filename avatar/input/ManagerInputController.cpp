/*
 * Finds a template by walking three levels of child names and copies its fields into a live source
 * through reflection. A missing step returns false without a message of its own, while a failed
 * copy also logs a warning. The result tells the caller whether the source was configured.
 */
#include "avatar/input/ManagerInputController.h"

#include "engine/core/Log.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void ManagerInputController::Describe(eng::TypeInfo<ManagerInputController>& /*t*/) {}

bool ManagerInputController::ApplyInputConfiguration(InputComponentController* target, int playerIndex,
                                                     const std::string& inputName,
                                                     const std::string& deviceName) {
    if (!target) return false;
    // Index 1 with input Move and device Keyboard looks for Player1/Move/Keyboard. Once a level is
    // missing, the later ones stay null and are not searched.
    eng::Transform* player = transform().FindChild("Player" + std::to_string(playerIndex));
    eng::Transform* input = player ? player->FindChild(inputName) : nullptr;
    eng::Transform* device = input ? input->FindChild(deviceName) : nullptr;
    InputComponentController* source =
        device ? device->object().GetComponent<InputComponentController>() : nullptr;
    if (!source) return false;
    eng::TypeRegistry& reg = eng::TypeRegistry::Global();
    const eng::Instance to = reg.InstanceOf(target);
    const eng::Instance from = reg.InstanceOf(source);
    if (!to || !from || !eng::CopyFields(to, from)) {
        // Either instance can be empty here, so each class name has a fixed text to fall back on.
        eng::Log::Warning("Input config Player" + std::to_string(playerIndex) + "/" + inputName + "/" +
                          deviceName + " is a " +
                          (from ? from.type->name() : std::string("unregistered source")) + "; " +
                          (to ? to.type->name() : std::string("the source")) + " needs one of its own class");
        return false;
    }
    return true;
}
