/*
 * Sets the same world rotation again every frame, so a turning parent does not carry the object
 * round with it.
 */
#include "game/effects/ConstantRotation.h"

#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"

void ConstantRotation::OnUpdate() {
    transform().setRotation(eng::Quat::Euler(EulerAngles));
}

void ConstantRotation::Describe(eng::TypeInfo<ConstantRotation>& t) {
    t.Field("EulerAngles", &ConstantRotation::EulerAngles);
}
