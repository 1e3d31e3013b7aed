/*
 * Gives the reflection registry an empty description, as the component has no fields.
 */
#include "game/loot/LootController.h"

#include "engine/reflect/TypeRegistry.h"

void LootController::Describe(eng::TypeInfo<LootController>& /*t*/) {}
