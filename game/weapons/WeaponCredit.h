// Which loadout item a kill belongs to. A weapon asks once for the credit id of the item whose object
// holds it (its own object or an ancestor is the object of one of the current loadout's slots; the
// name is the catalogue's spelling of the item, so a lower-cased give still counts under "Mortar"),
// hands the id to what it creates, and those deal their damage through Damage, which counts a kill for
// the item when the hit brings a living controller to 0 hit points or below. A weapon outside a
// loadout has no credit (-1): its damage lands the same, and nothing is counted.
#pragma once

#include "engine/scene/SceneObject.h"
#include "game/run/HealthController.h"

class WeaponCredit {
public:
    // The credit id of the loadout item holding `object`, or -1.
    static int For(const eng::SceneObject& object);
    // Deals `damage` (positive) to `target` through ChangeHP and credits the kill it makes to `credit`.
    static void Damage(HealthController& target, float damage, int credit);
};
