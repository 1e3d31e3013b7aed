// Base of every character that can be hurt (the player's controllers and the enemy controller). Its
// HealthController calls it back: OnChangeHP on every attempted change, OnDamage when damage lands and
// the carrier survives, Death once when it dies. All three do nothing here.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "game/run/AnimatorData.h"

namespace eng {
template <class T>
class TypeInfo;
}

class Character_Base : public eng::Component {
public:
    float damage = 1;                                  // contact or melee damage this character deals
    std::shared_ptr<const AnimatorData> animatorData;  // hurt and death variants; may be empty

    float Damage() const { return damage; }

    virtual void OnDamage() {}
    virtual void Death() {}
    virtual void OnChangeHP(float /*add_value*/) {}

    static void Describe(eng::TypeInfo<Character_Base>& t);
};
