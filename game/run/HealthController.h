// Hit points, team and immunity of a character, and the one place where damage and healing land.
//
// ChangeHP(negative) is damage, positive is healing. The character hears every attempt first
// (OnChangeHP, even when immunity then refuses it); landed damage raises OnDamaged, then either
// Death (hit points at 0 or below, once) or OnDamage. Hit points have no lower bound (an overkill goes
// negative) and are capped at MaxHP. A dead carrier ignores every change. Without a Character_Base on
// its own object the controller removes itself at creation.
#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/run/Character_Base.h"

namespace eng {
template <class T>
class TypeInfo;
}

class HealthController final : public eng::Component {
public:
    using DamageRecievedEvent = eng::CallbackList<>;

    int team = 0;
    DamageRecievedEvent OnDamaged;
    float MaxHP = 100;
    float currentHP = 100;  // set to MaxHP at creation

    // Hears every damage that lands on any carrier (after the hit points dropped, before a death or
    // OnDamage), with the amount taken; one listener at a time (the HUD's damage numbers), none by
    // default.
    static inline void (*DamageLanded)(const HealthController& target, float amount) = nullptr;

    void ChangeHP(float add_value);
    // currentHP / MaxHP, not clamped: 1 at full health, 0 or less once dead. A MaxHP of 0 or less reads
    // as 0 rather than a division by zero.
    float GetHealthPercent() const;

    bool IsLIfe() const { return isLife; }
    bool Immunity() const { return immunity; }
    void setImmunity(bool value) { immunity = value; }

    Character_Base* characterComponent() const { return character.get(); }

    static void Describe(eng::TypeInfo<HealthController>& t);

protected:
    void OnCreate() override;

private:
    eng::Handle<Character_Base> character;
    bool isLife = true;
    bool immunity = false;
};
