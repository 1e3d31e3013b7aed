// A health value with change events, for interactive objects (crates, doors, targets).
//
// Setting Health clamps to [0, maxHealth]; an unchanged value raises nothing. Otherwise it calls
// OnHealthChanged(old, new), then OnResurrect (from 0) and OnHealthIncreased, or OnDeath (to 0) and
// OnHealthDecreased, and only then stores the value: listeners still read the old one. When a
// listener sets Health itself, its value is the one that stays (the outer store is skipped).
// Setting MaxHealth clamps to at least 0, calls OnMaxHealthChanged(old, new), stores it, then sets
// Health to the health clamped to the new range (with its events). NormalizedHealth is
// health / maxHealth, and 0 while maxHealth is 0.
#pragma once

#include "engine/reflect/BoundCallList.h"
#include "engine/scene/Component.h"

using HealthEvent = eng::BoundCallList<float, float>;

class ObjectHealthController final : public eng::Component {
public:
    float health = 100;
    float maxHealth = 100;
    HealthEvent OnHealthChanged;
    eng::BoundCallList<> OnHealthIncreased;
    eng::BoundCallList<> OnHealthDecreased;
    eng::BoundCallList<> OnDeath;
    eng::BoundCallList<> OnResurrect;
    HealthEvent OnMaxHealthChanged;

    float Health() const { return health; }
    void setHealth(float value);
    float MaxHealth() const { return maxHealth; }
    void setMaxHealth(float value);
    float NormalizedHealth() const { return maxHealth > 0 ? health / maxHealth : 0.0f; }
    void SetFullHealth() { setHealth(maxHealth); }

    static void Describe(eng::TypeInfo<ObjectHealthController>& t);

private:
    uint64_t stores_ = 0;  // counts stores of health, to see a listener's own store
};
