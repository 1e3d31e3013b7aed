#include "game/enemies/EnemyController.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

void EnemyController::Describe(eng::TypeInfo<EnemyController>& t) {
    t.Base<Character_Base>();
    t.Field("healthController", &EnemyController::healthController);
}

void EnemyController::OnCreate() {
    enemies.push_back(this);
}

void EnemyController::OnDestroyed() {
    Unlist();
}

void EnemyController::Unlist() {
    std::erase(enemies, this);
}
