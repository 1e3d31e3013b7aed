// The character component of every enemy: a Character_Base beside the enemy's HealthController.
// The static registry `enemies` lists every living enemy in order of creation; the player's melee
// strike, the weapons' target finder and area damage walk it.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "game/run/Character_Base.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class EnemyController : public Character_Base {
public:
    eng::Handle<HealthController> healthController;
    static inline std::vector<EnemyController*> enemies;
    static inline float BodyLifetime = 10;  // seconds a corpse stays; set by the effect budget
    static inline int AliveEnemies = 0;     // started and not dead; cleared by the effect budget

    EnemyController() = default;
    EnemyController(const EnemyController&) = default;

    static void Describe(eng::TypeInfo<EnemyController>& t);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void Unlist();
};
