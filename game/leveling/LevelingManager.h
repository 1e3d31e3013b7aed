// The scene's access point to the leveling catalogue: it normalises the catalogue once, answers
// which level n of a named item is, hands out the crafting receipts, forwards a chosen offer to the
// current character's loadout, and builds the offers of every level-up. It also registers the
// scene's level-up window, which the HUD opens (LevelupWindow is empty until a window registers and
// reads as empty once that window is gone).
//
// Catalogue ownership: LevelingData is the shared, read-only asset. Init makes the manager's own
// copy of it with the derived level fields filled in (name, itsWeapon, isMaxLevel, Level) and every
// lookup answers from that copy; the asset itself is never written. Giving the manager another
// asset, or a content reload (AssetLibrary::Reload), makes the next Init (or lookup) normalise again. Bad
// catalogue data (an item without levels, a receipt naming an unknown item, an item name listed twice in one
// list) is reported with one log line each when the catalogue is normalised; the run goes on.
//
// Initialisation order: the manager runs before the loadouts (ExecutionOrder), and Instance()
// initialises a manager that has not run its first frame yet, so a loadout's starting gives read a
// normalised catalogue whatever order the scene holds the objects in.
//
// A program can narrow the offers to a loadout's items (OffersOnly).
//
// The offer builder keeps no state between calls and draws from the global random source. Nothing
// here runs per frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class LevelingManager : public eng::Component {
public:
    static constexpr int ExecutionOrder = -50;  // before the loadouts that read the catalogue

    // One offer candidate: weapon or artifact, item name, and the level index that would be offered
    // (0 for a new item, the held level + 1 for an upgrade).
    struct CompileHelper {
        bool isWep = false;
        std::string name;
        int level = 0;

        bool operator==(const CompileHelper&) const = default;
        static void Describe(eng::TypeInfo<CompileHelper>& t);
    };

    LevelingManager() = default;
    // Designer values only: a copy normalises its catalogue and registers its window on its own.
    LevelingManager(const LevelingManager& other)
        : Component(other), LevelingData(other.LevelingData), SceneLevelupWindow(other.SceneLevelupWindow) {}

    std::shared_ptr<const LevelingContents> LevelingData;  // the catalogue (designer reference)
    static inline eng::Handle<LevelingCharacter> CurrentPlayer;
    // A program's loadout (lower-cased names): when not empty, only these items are offered as new
    // items at a level-up; upgrades of held items are offered as ever. Outlives scene reloads.
    static inline std::unordered_set<std::string> OffersOnly;
    static inline eng::Handle<Leveling_UI_LevelupWindow> LevelupWindow;
    eng::Handle<Leveling_UI_LevelupWindow> SceneLevelupWindow;  // registered by Init

    // The scene's manager (cached; searched again once the cached one is gone), initialised on
    // first use. Null when the scene has none.
    static LevelingManager* Instance();

    // Registers the level-up window and normalises the catalogue (once per catalogue asset).
    void Init();
    // The normalised catalogue; null without one.
    const LevelingContents* Catalogue();

    static ItemLevelPtr GetWeaponAtLevel(std::string_view name, int lvl);
    static ItemLevelPtr GetArtifactAtLevel(std::string_view name, int lvl);
    // The catalogue's receipts (an empty list without a manager or a catalogue).
    static const std::vector<CraftingReceipt>& GetAllCraftingReceipts();

    // Gives the level's item by name to CurrentPlayer; false without one or without a level.
    static bool GivePlayerWeapon(const ItemLevelPtr& IL);
    static bool GivePlayerArtifact(const ItemLevelPtr& IL);

    // At most `variants` offers for a level-up; an entry is empty when the catalogue has no level
    // for the chosen candidate. WeaponChance is the chance of a weapon where both kinds are
    // possible; with guaranteeWeaponLevel the first offer upgrades a held weapon when one can be.
    static std::vector<ItemLevelPtr> GetRandomForLevelup(int variants, float WeaponChance,
                                                         bool guaranteeWeaponLevel);

    static void Describe(eng::TypeInfo<LevelingManager>& t);

protected:
    void OnFirstFrame() override { Init(); }

private:
    static ItemLevelPtr LevelAt(bool weapons, std::string_view name, int lvl);
    void Normalise();

    static inline eng::Handle<LevelingManager> _instance;
    std::shared_ptr<const LevelingContents> normalisedFrom_;  // the asset the copy was made from
    int normalisedAtReload_ = 0;  // AssetLibrary::ReloadCount when it was made: a reload makes it again
    std::shared_ptr<LevelingContents> catalogue_;  // the normalised copy
    bool initialised_ = false;
};
