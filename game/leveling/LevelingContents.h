// The leveling catalogue and its small records: every weapon and artifact a character can obtain
// during a run, each with a chain of levels, and the crafting receipts that turn held items into
// other items. Plain reflected records without behaviour; LevelingContents is a data asset loaded
// from a content file ({"kind": "asset", "type": "LevelingContents", ...}).
//
// The asset is shared and read-only. The derived fields of ItemLevel (name, itsWeapon, isMaxLevel,
// Level) are not filled in the asset itself: the leveling manager keeps a normalised copy of the
// catalogue it was given and answers every lookup from that copy (LevelingManager.h).
//
// Name matching: catalogue and slot lookups compare names lower-cased; the offer builder compares
// held slot names with catalogue names exactly; crafting compares slot and receipt names exactly
// (and levels for equality); achievements match exactly. A catalogue that spells every name the same
// way everywhere behaves the same under all four rules.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
class Sprite;
}  // namespace eng

// One level of one item.
struct ItemLevel {
    std::string name;                                    // the owning item's Name (derived)
    eng::TemplateRef ItemPrefab;                         // created under the items root when obtained
    std::shared_ptr<const eng::Sprite> ItemLevelSprite;  // icon in the level-up window and the panel
    eng::TemplateRef ItemLevelIconPrefab;                // carried by the asset; the run does not read it
    std::string ItemLevelName;                           // display name
    std::string ItemLevelDescription;                    // display description
    bool itsWeapon = false;                              // true in Weapons, false in Artifacts (derived)
    bool isMaxLevel = false;                             // true for the item's last level (derived)
    int Level = 0;                                       // index in the item's Levels (derived)

    static void Describe(eng::TypeInfo<ItemLevel>& t);
};

// A catalogue level as the lookups hand it out; empty when the catalogue has no such level. It keeps
// the catalogue copy it points into alive, so a held offer stays readable after a reload.
using ItemLevelPtr = std::shared_ptr<const ItemLevel>;

// One catalogue item, a weapon or an artifact by the list that holds it.
struct CharacterItem {
    bool canDropped = true;        // may be offered as a new item at a level-up
    std::string achievmentNeeded;  // achievement the player record must hold first; empty for none
    std::string Name;
    std::vector<ItemLevel> Levels;  // index 0 is the level given when the item is first obtained

    static void Describe(eng::TypeInfo<CharacterItem>& t);
};

// A name-and-level pair used by receipts.
struct ItemLevelName {
    std::string ItemName;
    int ItemLevel = 0;  // 0-based level index

    bool operator==(const ItemLevelName&) const = default;
    static void Describe(eng::TypeInfo<ItemLevelName>& t);
};

// One crafting rule: when every need is held, the removable items are consumed and the result given.
struct CraftingReceipt {
    ItemLevelName ResultItem;
    std::vector<ItemLevelName> NeedItems;       // held, each at exactly the given level
    std::vector<ItemLevelName> RemovableItems;  // held items (exact level) that the crafting consumes

    static void Describe(eng::TypeInfo<CraftingReceipt>& t);
};

// The catalogue asset.
struct LevelingContents {
    std::vector<CharacterItem> Weapons;             // in offer order
    std::vector<CharacterItem> Artifacts;           // in offer order
    std::vector<CraftingReceipt> CraftingReceipts;  // tried in list order

    static void Describe(eng::TypeInfo<LevelingContents>& t);
};

// One held item of a character's loadout. Only the loadout (LevelingCharacter) creates and changes
// slots; a free slot is an empty pointer in the loadout's lists.
struct CharacterSlot {
    std::string ItemName;                         // as passed to the give
    eng::Handle<eng::SceneObject> CurrentObject;  // the held level's object under the items root
    int CurrentLevel = 0;                         // 0-based level index
    bool isMaxLevel = false;                      // copied from the held level
    std::shared_ptr<const eng::Sprite> Icon;      // copied from the held level's sprite

    static void Describe(eng::TypeInfo<CharacterSlot>& t);
};
