// The loadout of the player's character: a fixed number of weapon slots and artifact slots, each
// either free (an empty pointer) or holding one catalogue item at a level.
//
// Giving an item fills the first free slot with the item's first level or raises a held item by one
// level; the held level's object (its ItemPrefab) is created under ItemsRoot and the previous level's
// object is destroyed, so a weapon or perk acts exactly while its object lives. After a new weapon
// arrives the catalogue's crafting receipts are applied: a receipt whose needs are held consumes its
// removable items (their objects are destroyed too) and gives its result. Every give reports failure
// by returning false and changes nothing; nothing is logged.
//
// At its first frame the loadout gets its fixed slots, registers as the leveling manager's
// CurrentPlayer and receives its starting items. It passes the item objects nothing; without an
// ItemsRoot the objects go under the character's own object, never to the scene root.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/leveling/LevelingContents.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class LevelingCharacter : public eng::Component {
public:
    LevelingCharacter() = default;
    // Designer values; the slots are copied as records of their own, never shared with the original.
    LevelingCharacter(const LevelingCharacter& other);

    int BaseWeaponsSlots = 6;
    int BaseArtifactsSlots = 6;
    std::vector<std::shared_ptr<CharacterSlot>> Weapons;    // exactly BaseWeaponsSlots from the first frame
    std::vector<std::shared_ptr<CharacterSlot>> Artifacts;  // exactly BaseArtifactsSlots from the first frame
    std::string StartingWeapon;                             // given at the first frame; empty for none
    std::string StartingArtifact;                           // likewise
    // A program's loadout: when set, these catalogue items (weapons or artifacts, by name, a name
    // given twice rising a level) are given at the first frame instead of the two above.
    static inline std::optional<std::vector<std::string>> ForcedStartingItems;
    eng::Handle<eng::Transform> ItemsRoot;

    // Free entries among the first BaseWeaponsSlots / BaseArtifactsSlots entries.
    int WeaponsFreeSlots() const;
    int ArtifactsFreeSlots() const;

    // Give by name: a new item at level index 0 (crafting follows for a new weapon), or the next
    // level of a held item (names compare lower-cased).
    bool GiveWeapon(std::string_view item);
    bool GiveArtifact(std::string_view item);
    // Give a catalogue level: the slot's level follows the slot (0 when new, held level + 1 when
    // held); object, icon and last-level flag come from the level. No crafting.
    bool GiveWeapon(const ItemLevel& IL);
    bool GiveArtifact(const ItemLevel& IL);
    // Applies, in list order, every receipt whose needs are held (names exact, levels equal).
    void CheckCrafting();

    static void Describe(eng::TypeInfo<LevelingCharacter>& t);

protected:
    void OnFirstFrame() override;

private:
    bool GiveByName(bool weapon, std::string_view item);
    bool GiveLevel(bool weapon, const ItemLevel& IL);
    eng::SceneObject* CreateItemObject(const ItemLevel& level);
    static void SetLevel(CharacterSlot& slot, const ItemLevel& level, eng::SceneObject* object);
    std::shared_ptr<CharacterSlot>* FindExact(const ItemLevelName& entry);
    bool HoldsExact(const ItemLevelName& entry);
};
