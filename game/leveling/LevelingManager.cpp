/*
 * Answers catalogue lookups and builds level-up offers from a private, normalised copy of the
 * LevelingData asset. The static entry points reach the scene's manager through Instance, which
 * initialises it on demand, and then call Catalogue, which rebuilds the copy when the asset or the
 * reload count has changed. Offers run from the player's slots to candidate lists, through random
 * draws without replacement, and end as level pointers resolved by LevelAt. Code that reads
 * catalogue_ directly has to call Catalogue first, or it may see an outdated or empty copy.
 */
#include "game/leveling/LevelingManager.h"

#include <algorithm>
#include <unordered_set>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/run/LevelManager.h"
#include "game/run/PlayerData.h"

namespace {

using Candidates = std::vector<LevelingManager::CompileHelper>;

// GetAllCraftingReceipts returns a reference, so its empty answer needs an object that outlives
// the call.
const std::vector<CraftingReceipt>& NoReceipts() {
    static const std::vector<CraftingReceipt> none;
    return none;
}

// Points at the live list of the current run. Null means no run or no player data; HasAchievement
// then still passes items that need no achievement and refuses those that need one.
const std::vector<std::string>* Achievements() {
    LevelManager* run = LevelManager::Instance.get();
    if (run == nullptr || !run->playerData) return nullptr;
    return &run->playerData->achievmentsList;
}

bool HasAchievement(const std::vector<std::string>* list, const std::string& needed) {
    if (needed.empty()) return true;
    return list != nullptr && std::find(list->begin(), list->end(), needed) != list->end();
}

// Compares kind, name and level together and erases the first match; a value that is not in the
// list is ignored.
void RemoveValue(Candidates& list, const LevelingManager::CompileHelper& value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

bool HasName(const Candidates& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(),
                       [&name](const LevelingManager::CompileHelper& c) { return c.name == name; });
}

// Candidates for the held items of one slot list, and those of them that can still rise.
void CollectHeld(const std::vector<std::shared_ptr<CharacterSlot>>& slots, bool weapon, Candidates& held,
                 Candidates& upgrades) {
    for (const auto& slot : slots) {
        if (!slot) continue;
        // The candidate carries the level to be offered, not the held one: a slot at level index 2
        // yields 3. A slot at its last level still goes into held, which stops CollectPool from
        // offering the item as new, but it never becomes an upgrade.
        LevelingManager::CompileHelper c{weapon, slot->ItemName, slot->CurrentLevel + 1};
        held.push_back(c);
        if (!slot->isMaxLevel) upgrades.push_back(std::move(c));
    }
}

// New items that may be offered (not held by exact name, droppable, achievement met), then the
// upgrades.
void CollectPool(const std::vector<CharacterItem>& items, bool weapon, const Candidates& held,
                 const Candidates& upgrades, const std::vector<std::string>* achievements, Candidates& pool) {
    for (const CharacterItem& item : items) {
        if (HasName(held, item.Name)) continue;
        // OffersOnly entries have to be lower-cased, since only the catalogue name is lowered
        // here. An empty set means no restriction, and the upgrades appended below bypass the
        // filter.
        if (!LevelingManager::OffersOnly.empty() &&
            !LevelingManager::OffersOnly.count(eng::ToLowerInvariant(item.Name)))
            continue;
        if (item.canDropped && HasAchievement(achievements, item.achievmentNeeded))
            pool.push_back({weapon, item.Name, 0});
    }
    // The pool mixes new items and upgrades, so while a slot is free one draw chooses among both.
    pool.insert(pool.end(), upgrades.begin(), upgrades.end());
}

// Fills the derived fields from position: an item with three levels gets Level 0, 1 and 2, and the
// third is flagged as the last. An item without levels is left as it is.
void NormaliseItems(std::vector<CharacterItem>& items, bool weapons) {
    for (CharacterItem& item : items) {
        for (size_t a = 0; a < item.Levels.size(); ++a) {
            ItemLevel& level = item.Levels[a];
            level.itsWeapon = weapons;
            level.name = item.Name;
            level.Level = static_cast<int>(a);
            if (a + 1 == item.Levels.size()) level.isMaxLevel = true;
        }
    }
}

void ReportItems(const std::vector<CharacterItem>& items, const char* kind) {
    std::unordered_set<std::string> seen;
    for (const CharacterItem& item : items) {
        if (item.Levels.empty())
            eng::Log::Warning(eng::Format("Leveling catalogue: %s \"%s\" has no levels; it is never given",
                                          kind, item.Name.c_str()));
        // The insert fails when the lowered name was already seen, so "Sword" followed by "sword"
        // warns on the second. The first one wins because LevelAt stops at its first match.
        if (!seen.insert(eng::ToLowerInvariant(item.Name)).second)
            eng::Log::Warning(
                eng::Format("Leveling catalogue: %s \"%s\" is listed more than once; lookups use the first",
                            kind, item.Name.c_str()));
    }
}

bool Knows(const LevelingContents& c, const std::string& name) {
    const std::string lowered = eng::ToLowerInvariant(name);
    auto named = [&lowered](const CharacterItem& item) {
        return eng::ToLowerInvariant(item.Name) == lowered;
    };
    return std::any_of(c.Weapons.begin(), c.Weapons.end(), named) ||
           std::any_of(c.Artifacts.begin(), c.Artifacts.end(), named);
}

void ReportReceipts(const LevelingContents& c) {
    for (size_t i = 0; i < c.CraftingReceipts.size(); ++i) {
        const CraftingReceipt& r = c.CraftingReceipts[i];
        std::unordered_set<std::string> reported;
        // One set serves the result, needs and removable items of a receipt, so an unknown name
        // listed in several of them is logged once per receipt. Known names return before the
        // insert.
        auto check = [&](const ItemLevelName& entry) {
            if (Knows(c, entry.ItemName) || !reported.insert(entry.ItemName).second) return;
            eng::Log::Warning(eng::Format(
                "Leveling catalogue: crafting receipt %zu names item \"%s\", which is not in the catalogue",
                i, entry.ItemName.c_str()));
        };
        check(r.ResultItem);
        for (const ItemLevelName& e : r.NeedItems) check(e);
        for (const ItemLevelName& e : r.RemovableItems) check(e);
    }
}

}  // namespace

void LevelingManager::CompileHelper::Describe(eng::TypeInfo<CompileHelper>& t) {
    t.Field("isWep", &CompileHelper::isWep);
    t.Field("name", &CompileHelper::name);
    t.Field("level", &CompileHelper::level);
}

void LevelingManager::Describe(eng::TypeInfo<LevelingManager>& t) {
    t.Field("LevelingData", &LevelingManager::LevelingData, eng::Rule().Required());
    t.Field("SceneLevelupWindow", &LevelingManager::SceneLevelupWindow);
}

// The cached handle reads null once its manager is gone, which triggers a new scene search.
// Callers have to handle null, both without an engine and without a manager in the scene.
LevelingManager* LevelingManager::Instance() {
    LevelingManager* m = _instance.get();
    if (m == nullptr) {
        eng::Engine* engine = eng::Engine::CurrentOrNull();
        if (engine == nullptr) return nullptr;
        m = engine->FindFirst<LevelingManager>();
        _instance = m;
        if (m == nullptr) return nullptr;
    }
    // A manager reached before its own first frame (a loadout that starts first) initialises now,
    // so the starting items read a normalised catalogue.
    if (!m->initialised_) m->Init();
    return m;
}

void LevelingManager::Init() {
    initialised_ = true;
    LevelupWindow = SceneLevelupWindow;
    // Init can run several times, from Instance, the first frame and Catalogue. The comparison
    // keeps repeated calls from copying and reporting the same catalogue again, while the window
    // is registered every time.
    if (LevelingData != normalisedFrom_ || normalisedAtReload_ != eng::AssetLibrary::ReloadCount())
        Normalise();
}

void LevelingManager::Normalise() {
    // The asset and reload count are recorded before the null check, so a missing asset is not
    // retried on every lookup. Resetting catalogue_ only drops the manager's share; level pointers
    // already handed out keep the old copy alive.
    normalisedFrom_ = LevelingData;
    normalisedAtReload_ = eng::AssetLibrary::ReloadCount();
    catalogue_.reset();
    if (!LevelingData) return;
    auto copy = std::make_shared<LevelingContents>(*LevelingData);
    NormaliseItems(copy->Weapons, true);
    NormaliseItems(copy->Artifacts, false);
    ReportItems(copy->Weapons, "weapon");
    ReportItems(copy->Artifacts, "artifact");
    ReportReceipts(*copy);
    // Published only after normalising and reporting are finished, so lookups never see
    // half-filled levels.
    catalogue_ = std::move(copy);
}

// The raw pointer shares no ownership and is good only until the next normalisation.
const LevelingContents* LevelingManager::Catalogue() {
    if (!initialised_ || LevelingData != normalisedFrom_ ||
        normalisedAtReload_ != eng::AssetLibrary::ReloadCount())
        Init();
    return catalogue_.get();
}

ItemLevelPtr LevelingManager::LevelAt(bool weapons, std::string_view name, int lvl) {
    LevelingManager* m = Instance();
    // The Catalogue call also refreshes catalogue_, which the lines below read directly.
    if (m == nullptr || m->Catalogue() == nullptr) return nullptr;
    const std::vector<CharacterItem>& items = weapons ? m->catalogue_->Weapons : m->catalogue_->Artifacts;
    const std::string lowered = eng::ToLowerInvariant(name);
    for (const CharacterItem& item : items) {
        if (eng::ToLowerInvariant(item.Name) != lowered) continue;
        // The first item with the name settles the lookup, even when the level is out of range.
        // Asking for index 3 of an item with three levels gives null.
        if (lvl < 0 || static_cast<size_t>(lvl) >= item.Levels.size()) return nullptr;
        // Aliasing pointer: it points at one level but shares ownership of the whole catalogue
        // copy.
        return ItemLevelPtr(m->catalogue_, &item.Levels[static_cast<size_t>(lvl)]);
    }
    return nullptr;
}

ItemLevelPtr LevelingManager::GetWeaponAtLevel(std::string_view name, int lvl) {
    return LevelAt(true, name, lvl);
}

ItemLevelPtr LevelingManager::GetArtifactAtLevel(std::string_view name, int lvl) {
    return LevelAt(false, name, lvl);
}

// The reference points into the manager's copy, so it must not be kept across a normalisation.
const std::vector<CraftingReceipt>& LevelingManager::GetAllCraftingReceipts() {
    LevelingManager* m = Instance();
    const LevelingContents* c = m != nullptr ? m->Catalogue() : nullptr;
    return c != nullptr ? c->CraftingReceipts : NoReceipts();
}

bool LevelingManager::GivePlayerWeapon(const ItemLevelPtr& IL) {
    LevelingCharacter* player = CurrentPlayer.get();
    // Only the name is passed on. The loadout picks the level itself, so an offer's Level has no
    // influence on what is given.
    return player != nullptr && IL && player->GiveWeapon(std::string_view(IL->name));
}

bool LevelingManager::GivePlayerArtifact(const ItemLevelPtr& IL) {
    LevelingCharacter* player = CurrentPlayer.get();
    return player != nullptr && IL && player->GiveArtifact(std::string_view(IL->name));
}

std::vector<ItemLevelPtr> LevelingManager::GetRandomForLevelup(int variants, float WeaponChance,
                                                               bool guaranteeWeaponLevel) {
    std::vector<ItemLevelPtr> result;
    LevelingCharacter* player = CurrentPlayer.get();
    if (player == nullptr) return result;
    LevelingManager* m = Instance();
    const LevelingContents* catalogue = m != nullptr ? m->Catalogue() : nullptr;
    if (catalogue == nullptr) return result;

    Candidates heldWeapons, weaponUpgrades, heldArtifacts, artifactUpgrades, weaponPool, artifactPool;
    CollectHeld(player->Weapons, true, heldWeapons, weaponUpgrades);
    CollectHeld(player->Artifacts, false, heldArtifacts, artifactUpgrades);
    const std::vector<std::string>* achievements = Achievements();
    CollectPool(catalogue->Weapons, true, heldWeapons, weaponUpgrades, achievements, weaponPool);
    CollectPool(catalogue->Artifacts, false, heldArtifacts, artifactUpgrades, achievements, artifactPool);

    // The draw needs a non-empty list, hence the check. The candidate is copied because the
    // removals below would destroy a referenced element, and it leaves both lists because either
    // may be the source in the loop. If its level cannot be found, nothing is added and the loop
    // fills that place with an ordinary draw.
    if (guaranteeWeaponLevel && !weaponUpgrades.empty()) {
        const CompileHelper chosen = weaponUpgrades[static_cast<size_t>(
            eng::Random::Range(0, static_cast<int>(weaponUpgrades.size())))];
        if (ItemLevelPtr level = GetWeaponAtLevel(chosen.name, chosen.level))
            result.push_back(std::move(level));
        RemoveValue(weaponPool, chosen);
        RemoveValue(weaponUpgrades, chosen);
    }

    const bool freeWeapon = player->WeaponsFreeSlots() > 0;
    const bool freeArtifact = player->ArtifactsFreeSlots() > 0;
    // Counting starts after the guaranteed offer: with three variants and one guaranteed, two more
    // are drawn.
    for (int i = static_cast<int>(result.size()); i < variants; ++i) {
        if (weaponPool.empty() && artifactPool.empty()) continue;
        // Without a free slot only upgrades can be drawn. The free flags stay fixed during the
        // loop, so each kind draws from the same list throughout, and erasing from it prevents a
        // repeated offer.
        Candidates& weaponSource = freeWeapon ? weaponPool : weaponUpgrades;
        Candidates& artifactSource = freeArtifact ? artifactPool : artifactUpgrades;
        const bool weaponPossible = !weaponSource.empty();
        const bool artifactPossible = !artifactSource.empty();
        bool weapon = false;
        // WeaponChance matters only when both kinds have candidates; otherwise the remaining kind
        // is taken, and with neither the list ends short of variants.
        if (weaponPossible && artifactPossible)
            weapon = eng::Random::Value() < WeaponChance;
        else if (weaponPossible)
            weapon = true;
        else if (!artifactPossible)
            break;

        Candidates& source = weapon ? weaponSource : artifactSource;
        const size_t index = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(source.size())));
        const CompileHelper& chosen = source[index];
        // The level is looked up before the erase because chosen refers into source. A failed
        // lookup, such as level 0 of an item without levels, adds an empty entry that still uses
        // up one variant.
        result.push_back(weapon ? GetWeaponAtLevel(chosen.name, chosen.level)
                                : GetArtifactAtLevel(chosen.name, chosen.level));
        source.erase(source.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}
