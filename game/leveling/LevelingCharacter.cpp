/*
 * Keeps a character's weapons and artifacts in two slot lists and gives, levels up and crafts
 * items in them. A gift by name looks its level up in the LevelingManager catalogue, while a gift
 * by ItemLevel uses the level it is handed; both find the place with Search, replace the item's
 * scene object and refresh the items panel. A newly added weapon given by name also starts
 * CheckCrafting, which empties slots and hands its result back through the ItemLevel path. The
 * lists get their size in OnFirstFrame, and nothing can be added before that unless they already
 * have a free entry.
 */
#include "game/leveling/LevelingCharacter.h"

#include <algorithm>

#include "engine/core/StringUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/Leveling_UI_ItemsPanel.h"

namespace {

using SlotList = std::vector<std::shared_ptr<CharacterSlot>>;

// The view points into the slot's own string, so it must not outlive the slot or a change of its
// name.
std::string_view SlotName(const std::shared_ptr<CharacterSlot>& slot) {
    return slot ? std::string_view(slot->ItemName) : std::string_view();
}

// Where a name stands in a slot list: the last filled slot whose lower-cased name equals it, and
// the first free entry (-1 for none).
struct SlotSearch {
    int held = -1;
    int firstFree = -1;
};

// Case is ignored. For the slots Bow, empty, BOW, empty, a search for "bow" gives held 2 and
// firstFree 1: a later match overwrites an earlier one, but the first gap is kept.
SlotSearch Search(const SlotList& slots, std::string_view item) {
    const std::string lowered = eng::ToLowerInvariant(item);
    SlotSearch found;
    for (size_t i = 0; i < slots.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!slots[i]) {
            if (found.firstFree < 0) found.firstFree = index;
        } else if (eng::ToLowerInvariant(slots[i]->ItemName) == lowered) {
            found.held = index;
        }
    }
    return found;
}

// The count is clamped to between 0 and the list's size, which keeps the end iterator inside the
// list. With 6 entries and a count of 4, only the first four are looked at.
int FreeAmong(const SlotList& slots, int count) {
    const size_t n = std::min(slots.size(), static_cast<size_t>(std::max(count, 0)));
    return static_cast<int>(
        std::count(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(n), nullptr));
}

// The handle is cleared as well, so the slot does not go on pointing at an object that is on its
// way out.
void DestroyItemObject(CharacterSlot& slot) {
    if (eng::SceneObject* o = slot.CurrentObject.get()) eng::Destroy(o);
    slot.CurrentObject = nullptr;
}

}  // namespace

// Slots are cloned one by one, because copying the shared pointers would let two characters level
// up and change the same slots. Empty entries stay empty, so positions are kept.
LevelingCharacter::LevelingCharacter(const LevelingCharacter& other)
    : Component(other),
      BaseWeaponsSlots(other.BaseWeaponsSlots),
      BaseArtifactsSlots(other.BaseArtifactsSlots),
      StartingWeapon(other.StartingWeapon),
      StartingArtifact(other.StartingArtifact),
      ItemsRoot(other.ItemsRoot) {
    auto copySlots = [](const SlotList& from, SlotList& to) {
        to.reserve(from.size());
        for (const auto& slot : from) to.push_back(slot ? std::make_shared<CharacterSlot>(*slot) : nullptr);
    };
    copySlots(other.Weapons, Weapons);
    copySlots(other.Artifacts, Artifacts);
}

void LevelingCharacter::Describe(eng::TypeInfo<LevelingCharacter>& t) {
    t.Field("BaseWeaponsSlots", &LevelingCharacter::BaseWeaponsSlots, eng::Rule().Between(0, 64));
    t.Field("BaseArtifactsSlots", &LevelingCharacter::BaseArtifactsSlots, eng::Rule().Between(0, 64));
    t.Field("Weapons", &LevelingCharacter::Weapons);
    t.Field("Artifacts", &LevelingCharacter::Artifacts);
    // A name the catalogue lacks leaves the player unarmed: the game still starts, with a warning.
    t.Field("StartingWeapon", &LevelingCharacter::StartingWeapon, eng::Rule().Names("weapon").WarnOnly());
    t.Field("StartingArtifact", &LevelingCharacter::StartingArtifact,
            eng::Rule().Names("artifact").WarnOnly());
    t.Field("ItemsRoot", &LevelingCharacter::ItemsRoot);
    t.Property("WeaponsFreeSlots", &LevelingCharacter::WeaponsFreeSlots);
    t.Property("ArtifactsFreeSlots", &LevelingCharacter::ArtifactsFreeSlots);
    // GiveWeapon is overloaded, so a lambda picks the by-name form and drops its result; the unary
    // plus turns it into a plain function pointer.
    t.Method(
        "GiveWeapon", +[](LevelingCharacter& c, const std::string& item) { c.GiveWeapon(item); });
    t.Method(
        "GiveArtifact", +[](LevelingCharacter& c, const std::string& item) { c.GiveArtifact(item); });
    t.Method("CheckCrafting", &LevelingCharacter::CheckCrafting);
}

// The lists must be sized before any gift, since an empty list has no free entry and would turn
// every item down.
void LevelingCharacter::OnFirstFrame() {
    // Slots left over from designer data would own no objects of this character: start fresh.
    Weapons.assign(static_cast<size_t>(std::max(BaseWeaponsSlots, 0)), nullptr);
    Artifacts.assign(static_cast<size_t>(std::max(BaseArtifactsSlots, 0)), nullptr);
    LevelingManager::CurrentPlayer = this;
    // A forced list replaces both starting items, even when it is empty.
    if (ForcedStartingItems) {
        for (const std::string& item : *ForcedStartingItems) {
            // The name counts as a weapon if the catalogue has it as one at level 0. Anything else
            // is tried as an artifact, and a name found in neither list adds nothing.
            if (LevelingManager::GetWeaponAtLevel(item, 0))
                GiveWeapon(item);
            else
                GiveArtifact(item);
        }
        return;
    }
    GiveWeapon(StartingWeapon);
    GiveArtifact(StartingArtifact);
}

int LevelingCharacter::WeaponsFreeSlots() const {
    return FreeAmong(Weapons, BaseWeaponsSlots);
}

int LevelingCharacter::ArtifactsFreeSlots() const {
    return FreeAmong(Artifacts, BaseArtifactsSlots);
}

bool LevelingCharacter::GiveWeapon(std::string_view item) {
    return GiveByName(true, item);
}
bool LevelingCharacter::GiveArtifact(std::string_view item) {
    return GiveByName(false, item);
}
bool LevelingCharacter::GiveWeapon(const ItemLevel& IL) {
    return GiveLevel(true, IL);
}
bool LevelingCharacter::GiveArtifact(const ItemLevel& IL) {
    return GiveLevel(false, IL);
}

// An item without a prefab gets no object but still takes its slot. Without an ItemsRoot the
// object hangs on the character itself.
eng::SceneObject* LevelingCharacter::CreateItemObject(const ItemLevel& level) {
    if (!level.ItemPrefab) return nullptr;
    eng::Transform* parent = ItemsRoot.get();
    if (parent == nullptr) parent = &transform();
    return eng::Instantiate(*level.ItemPrefab, parent);
}

// Neither destroys the previous object nor changes CurrentLevel; callers do both first, or the old
// object would stay in the scene with no slot pointing at it.
void LevelingCharacter::SetLevel(CharacterSlot& slot, const ItemLevel& level, eng::SceneObject* object) {
    slot.CurrentObject = object;
    slot.isMaxLevel = level.isMaxLevel;
    slot.Icon = level.ItemLevelSprite;
}

// The first gift of a name enters at level 0 and each later one asks for the next level: an item
// held at level 2 needs level 3 in the catalogue. Returns false, with the slots unchanged, when
// there is no manager, the name is empty, a new item finds no free slot or the catalogue lacks the
// level.
bool LevelingCharacter::GiveByName(bool weapon, std::string_view item) {
    if (LevelingManager::Instance() == nullptr || item.empty()) return false;
    SlotList& slots = weapon ? Weapons : Artifacts;
    const SlotSearch at = Search(slots, item);
    auto lookup = [weapon](std::string_view name, int lvl) {
        return weapon ? LevelingManager::GetWeaponAtLevel(name, lvl)
                      : LevelingManager::GetArtifactAtLevel(name, lvl);
    };

    if (at.held < 0) {
        if (at.firstFree < 0) return false;
        const ItemLevelPtr level = lookup(item, 0);
        if (!level) return false;
        auto slot = std::make_shared<CharacterSlot>();
        slot->ItemName = std::string(item);
        slot->CurrentLevel = 0;
        // The slot is stored before its object is created, so code run by that creation already
        // finds the item held and cannot take the same entry.
        slots[static_cast<size_t>(at.firstFree)] = slot;
        SetLevel(*slot, *level, CreateItemObject(*level));
        // Crafting may consume the weapon just added; the gift still counts as a success.
        if (weapon) CheckCrafting();
    } else {
        // Kept by value: creating the new object runs its components' code, which may give too.
        const std::shared_ptr<CharacterSlot> slot = slots[static_cast<size_t>(at.held)];
        // Looked up before anything changes, so an item at its last level keeps its object and
        // level.
        const ItemLevelPtr level = lookup(item, slot->CurrentLevel + 1);
        if (!level) return false;
        slot->CurrentLevel += 1;
        DestroyItemObject(*slot);
        SetLevel(*slot, *level, CreateItemObject(*level));
    }
    Leveling_UI_ItemsPanel::UpdatePanel();
    return true;
}

// Uses the given level without asking the catalogue, so it fails only when a new item finds no
// free slot. It does not start CheckCrafting itself, so a crafted result does not open a nested
// pass from here.
bool LevelingCharacter::GiveLevel(bool weapon, const ItemLevel& IL) {
    SlotList& slots = weapon ? Weapons : Artifacts;
    const SlotSearch at = Search(slots, IL.name);
    if (at.held < 0) {
        if (at.firstFree < 0) return false;
        auto slot = std::make_shared<CharacterSlot>();
        slot->ItemName = IL.name;
        // A new slot starts counting at 0, whichever level `IL` stands for.
        slot->CurrentLevel = 0;
        slots[static_cast<size_t>(at.firstFree)] = slot;
        SetLevel(*slot, IL, CreateItemObject(IL));
    } else {
        // The slot's level follows the slot, whatever level the receipt names; only the object, the
        // icon and the last-level flag come from the given level.
        const std::shared_ptr<CharacterSlot> slot = slots[static_cast<size_t>(at.held)];
        slot->CurrentLevel += 1;
        DestroyItemObject(*slot);
        SetLevel(*slot, IL, CreateItemObject(IL));
    }
    Leveling_UI_ItemsPanel::UpdatePanel();
    return true;
}

// Unlike Search, this wants the name letter for letter and the very same level, and it takes the
// first match, weapons before artifacts. It returns the address of the list entry so that the
// caller can empty it; the address holds only while the list is not resized.
std::shared_ptr<CharacterSlot>* LevelingCharacter::FindExact(const ItemLevelName& entry) {
    auto matches = [&entry](const std::shared_ptr<CharacterSlot>& slot) {
        return slot && SlotName(slot) == entry.ItemName && slot->CurrentLevel == entry.ItemLevel;
    };
    for (auto& slot : Weapons)
        if (matches(slot)) return &slot;
    for (auto& slot : Artifacts)
        if (matches(slot)) return &slot;
    return nullptr;
}

bool LevelingCharacter::HoldsExact(const ItemLevelName& entry) {
    return FindExact(entry) != nullptr;
}

// One pass in catalogue order. A result given by one receipt can complete a later one in the same
// pass, but an earlier one has to wait for the next check.
void LevelingCharacter::CheckCrafting() {
    const std::vector<CraftingReceipt>& receipts = LevelingManager::GetAllCraftingReceipts();
    for (const CraftingReceipt& receipt : receipts) {
        if (!std::all_of(receipt.NeedItems.begin(), receipt.NeedItems.end(),
                         [this](const ItemLevelName& need) { return HoldsExact(need); }))
            continue;

        // The result is looked up before anything is consumed: a receipt whose result the catalogue
        // does not have would otherwise take the items and give nothing back.
        const ItemLevelName& result = receipt.ResultItem;
        bool resultIsWeapon = true;
        // Weapons are tried first, so a result name known in both catalogues becomes a weapon.
        ItemLevelPtr level = LevelingManager::GetWeaponAtLevel(result.ItemName, result.ItemLevel);
        if (!level) {
            resultIsWeapon = false;
            level = LevelingManager::GetArtifactAtLevel(result.ItemName, result.ItemLevel);
        }
        if (!level) continue;

        // A consumed item's object goes with its slot, so a consumed weapon stops acting.
        for (const ItemLevelName& removable : receipt.RemovableItems) {
            // Only the removable items are consumed; a needed item not listed there stays.
            // Resetting the entry leaves a gap rather than shortening the list, and it comes
            // before the gift so that a full list has room for the result.
            if (std::shared_ptr<CharacterSlot>* slot = FindExact(removable)) {
                DestroyItemObject(**slot);
                slot->reset();
            }
        }
        if (resultIsWeapon)
            GiveWeapon(*level);
        else
            GiveArtifact(*level);
    }
}
