#include "game/effects/RagdollOnDeath.h"

#include "engine/reflect/TypeRegistry.h"

void RagdollOnDeath::Describe(eng::TypeInfo<RagdollOnDeath>& /*t*/) {}
