/*
 * Samples one axis on each Process() call, keeping nothing between calls but its settings and the
 * output record.
 */
#include "avatar/input/MechanicalAxisController.h"

#include "engine/reflect/TypeRegistry.h"

void MechanicalAxisController::Describe(eng::TypeInfo<MechanicalAxisController>& t) {
    // Links the base class, so that a copy through the registry covers the inherited fields too.
    t.Base<InputComponentController>();
    t.Field("NegativeName", &MechanicalAxisController::NegativeName);
    t.Field("PositiveName", &MechanicalAxisController::PositiveName);
    t.Field("Invert", &MechanicalAxisController::Invert);
    t.Field("Sensitivity", &MechanicalAxisController::Sensitivity);
}

void MechanicalAxisController::Process() {
    output().Axis = GetAxis(NegativeName, PositiveName, Invert, Sensitivity);
}
