/*
 * Reads one named button and passes its state to the output record on each Process() call.
 */
#include "avatar/input/MechanicalButtonController.h"

#include "engine/reflect/TypeRegistry.h"

void MechanicalButtonController::Describe(eng::TypeInfo<MechanicalButtonController>& t) {
    t.Base<InputComponentController>();
    t.Field("Name", &MechanicalButtonController::Name);
    t.Field("Threshold", &MechanicalButtonController::Threshold);
    t.Field("Invert", &MechanicalButtonController::Invert);
}

void MechanicalButtonController::Process() {
    // output() is used instead of VirtualInput because the record may be null; it makes one then.
    output().setIsPressed(GetButton(Name, Invert, Threshold));
}
