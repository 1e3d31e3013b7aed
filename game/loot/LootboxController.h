// A loot chest: opens after its delay, grants each award of its list at once and releases the awards'
// particles toward the player. The run manager creates chests where enemies die and hands over the
// enemy's own loot list.
#pragma once

#include "engine/scene/Component.h"
#include "game/loot/Awards.h"

namespace eng {
template <class T>
class TypeInfo;
}

class LootboxController : public eng::Component {
public:
    // Called once, right after the chest is created. The list stays the enemy's: the chest keeps it.
    virtual void PlayLoot(AwardsList& loot) { this->loot = &loot; }

    static void Describe(eng::TypeInfo<LootboxController>& t);

protected:
    AwardsList* loot = nullptr;
};
