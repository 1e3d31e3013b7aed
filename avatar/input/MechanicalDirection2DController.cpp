/*
 * Builds a 2D direction from two separate axis readings, each with its own pair of names,
 * inversion and sensitivity.
 */
#include "avatar/input/MechanicalDirection2DController.h"

#include "engine/reflect/TypeRegistry.h"

void MechanicalDirection2DController::Describe(eng::TypeInfo<MechanicalDirection2DController>& t) {
    using M = MechanicalDirection2DController;
    t.Base<InputComponentController>();
    t.Field("HorizontalNegativeName", &M::HorizontalNegativeName);
    t.Field("HorizontalPositiveName", &M::HorizontalPositiveName);
    t.Field("HorizontalInvert", &M::HorizontalInvert);
    t.Field("HorizontalSensitivity", &M::HorizontalSensitivity);
    t.Field("VerticalNegativeName", &M::VerticalNegativeName);
    t.Field("VerticalPositiveName", &M::VerticalPositiveName);
    t.Field("VerticalInvert", &M::VerticalInvert);
    t.Field("VerticalSensitivity", &M::VerticalSensitivity);
}

void MechanicalDirection2DController::Process() {
    // Neither axis knows of the other, so the pair can reach (1, 1), a length of about 1.41.
    // Nothing here shortens it; InputPostprocessController does so when NormalizeMagnitude is on.
    output().Direction = {
        GetAxis(HorizontalNegativeName, HorizontalPositiveName, HorizontalInvert, HorizontalSensitivity),
        GetAxis(VerticalNegativeName, VerticalPositiveName, VerticalInvert, VerticalSensitivity)};
}
