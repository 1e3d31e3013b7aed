/*
 * Applies one signed amount at a time to the hit points and drives the reactions in order: the
 * character, the capped total, the outside listeners, then death or a hurt reaction.
 */
#include "game/run/HealthController.h"

#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

void HealthController::OnCreate() {
    currentHP = MaxHP;
    character = object().GetComponent<Character_Base>();
    if (!character) eng::Engine::Current().Destroy(this);
}

void HealthController::ChangeHP(float add_value) {
    if (!isLife) return;
    if (Character_Base* c = character.get()) c->OnChangeHP(add_value);
    if (add_value < 0 && immunity) return;
    currentHP += add_value;
    if (currentHP > MaxHP) currentHP = MaxHP;
    // The full hit is reported, not the points that were left: 25 damage at 10 points passes 25
    // and leaves -15.
    if (add_value < 0 && DamageLanded != nullptr) DamageLanded(*this, -add_value);
    if (add_value < 0) OnDamaged.Invoke();
    // A listener may have changed the hit points: read them again.
    if (currentHP <= 0 && isLife) {
        // Cleared before Death, so a ChangeHP made from inside it returns at once.
        isLife = false;
        if (Character_Base* c = character.get()) c->Death();
        return;
    }
    if (add_value < 0) {
        if (Character_Base* c = character.get()) c->OnDamage();
    }
}

float HealthController::GetHealthPercent() const {
    if (MaxHP <= 0) return 0;
    return currentHP / MaxHP;
}
