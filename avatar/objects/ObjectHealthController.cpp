/*
 * Keeps health between 0 and the maximum and announces each change before storing it. Both setters
 * return silently when the clamped value equals the present one, and setMaxHealth ends in
 * setHealth so that a lowered maximum also raises the health events.
 */
#include "avatar/objects/ObjectHealthController.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"

void ObjectHealthController::Describe(eng::TypeInfo<ObjectHealthController>& t) {
    using H = ObjectHealthController;
    t.Field("health", &H::health);
    t.Field("maxHealth", &H::maxHealth);
    t.Field("OnHealthChanged", &H::OnHealthChanged);
    t.Field("OnHealthIncreased", &H::OnHealthIncreased);
    t.Field("OnHealthDecreased", &H::OnHealthDecreased);
    t.Field("OnDeath", &H::OnDeath);
    t.Field("OnResurrect", &H::OnResurrect);
    t.Field("OnMaxHealthChanged", &H::OnMaxHealthChanged);
    t.Property("Health", &H::Health, &H::setHealth);
    t.Property("MaxHealth", &H::MaxHealth, &H::setMaxHealth);
    t.Property("NormalizedHealth", &H::NormalizedHealth);
    t.Method("Health", &H::setHealth);
    t.Method("MaxHealth", &H::setMaxHealth);
    t.Method("SetFullHealth", &H::SetFullHealth);
}

void ObjectHealthController::setHealth(float value) {
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
    // its bounds are reversed.
    const float v = std::clamp(value, 0.0f, std::max(maxHealth, 0.0f));
    if (v == health) return;
    const float old = health;
    // Remembers the store count to detect a nested setHealth. If an OnDeath listener sets 50
    // during a drop to 0, the nested call stores 50 and the outer one leaves it.
    const uint64_t stores = stores_;
    OnHealthChanged.Invoke(old, v);
    if (v > old) {
        if (old == 0) OnResurrect.Invoke();
        OnHealthIncreased.Invoke();
    } else {
        if (v == 0) OnDeath.Invoke();
        OnHealthDecreased.Invoke();
    }
    if (stores_ != stores) return;  // a listener set the health: its value stays
    health = v;
    ++stores_;
}

void ObjectHealthController::setMaxHealth(float value) {
    const float v = std::max(value, 0.0f);
    if (v == maxHealth) return;
    const float old = maxHealth;
    OnMaxHealthChanged.Invoke(old, v);
    maxHealth = v;
    // Runs after maxHealth is stored because setHealth clamps against it: health 80 under a new
    // maximum of 60 becomes 60.
    setHealth(std::clamp(health, 0.0f, v));
}
