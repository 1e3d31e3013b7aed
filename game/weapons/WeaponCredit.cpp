/*
 * Finds the loadout slot that holds a weapon, turns it into a credit id, and books a kill to that
 * id when a hit ends a life. The lookup reads the current player's loadout, so its answer depends
 * on when it is asked.
 */
#include "game/weapons/WeaponCredit.h"

#include "engine/scene/Transform.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingManager.h"
#include "game/run/RunStats.h"

namespace {

const CharacterSlot* SlotHolding(const LevelingCharacter& loadout, const eng::SceneObject& object) {
    for (const auto* list : {&loadout.Weapons, &loadout.Artifacts})
        for (const auto& slot : *list)
            if (slot && slot->CurrentObject.get() == &object) return slot.get();
    return nullptr;
}

}  // namespace

int WeaponCredit::For(const eng::SceneObject& object) {
    const LevelingCharacter* loadout = LevelingManager::CurrentPlayer.get();
    if (loadout == nullptr) return -1;
    // Starts at the object itself and climbs, so the closest ancestor held by a slot wins.
    for (const eng::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const CharacterSlot* slot = SlotHolding(*loadout, t->object());
        if (slot == nullptr) continue;
        ItemLevelPtr level = LevelingManager::GetWeaponAtLevel(slot->ItemName, 0);
        if (!level) level = LevelingManager::GetArtifactAtLevel(slot->ItemName, 0);
        // An item found in neither catalogue is credited under the slot's own spelling.
        return RunStats::CreditId(level && !level->name.empty() ? level->name : slot->ItemName);
    }
    return -1;
}

void WeaponCredit::Damage(HealthController& target, float damage, int credit) {
    // Read before the damage lands, so hitting an already dead target earns no second kill.
    const bool wasAlive = target.IsLIfe();
    target.ChangeHP(-damage);
    if (credit >= 0 && wasAlive && !target.IsLIfe()) RunStats::CreditKill(credit);
}
