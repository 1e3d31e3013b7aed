/*
 * Registers the list of enemies so content can fill it.
 */
#include "game/crowdtest/EnemiesContainer.h"

#include "engine/reflect/TypeRegistry.h"

void EnemiesContainer::Describe(eng::TypeInfo<EnemiesContainer>& t) {
    t.Field("enemies", &EnemiesContainer::enemies);
}
