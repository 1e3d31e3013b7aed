/*
 * Registers the door's two handles by name with the reflection system.
 */
#include "game/vehicles/DoorData.h"

#include "engine/reflect/TypeRegistry.h"

void DoorData::Describe(eng::TypeInfo<DoorData>& t) {
    t.Field("enteringPoint", &DoorData::enteringPoint);
    t.Field("doorAnimator", &DoorData::doorAnimator);
}
