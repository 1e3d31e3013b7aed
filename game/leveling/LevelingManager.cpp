#include "game/leveling/LevelingManager.h"

#include "engine/reflect/TypeRegistry.h"

void LevelingManager::Describe(eng::TypeInfo<LevelingManager>& /*t*/) {}
