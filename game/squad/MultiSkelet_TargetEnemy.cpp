/*
 * Writes the enemy's position into LookPoint each frame; a live LookObject on the character
 * overrides it in that controller's own update, and after the enemy is gone the last point stays.
 */
#include "game/squad/MultiSkelet_TargetEnemy.h"

#include "engine/reflect/TypeRegistry.h"

void MultiSkelet_TargetEnemy::Describe(eng::TypeInfo<MultiSkelet_TargetEnemy>& t) {
    t.Field("Enemy", &MultiSkelet_TargetEnemy::Enemy);
    t.Field("Multiskelet", &MultiSkelet_TargetEnemy::Multiskelet);
}

void MultiSkelet_TargetEnemy::OnUpdate() {
    const eng::SceneObject* enemy = Enemy.get();
    MultiSkeletalController* character = Multiskelet.get();
    if (enemy != nullptr && character != nullptr) character->LookPoint = enemy->transform().position();
}
