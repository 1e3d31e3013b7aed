// A designer's loadout: the catalogue items a run starts with and the only new items its level-ups
// offer (see LevelingCharacter::ForcedStartingItems and LevelingManager::OffersOnly).
//
// A name is either a file `loadouts/NAME.json` of the content folder, {"kind": "loadout", "items":
// ["Shotgun", "Shotgun", "Shield"]} (a name given twice rises a level), or else a catalogue item's
// name (a loadout of that one item). File names are letters, digits, '_' and '-' only, so a name
// never reaches outside the loadouts folder. Every item must be in the catalogue (names compare
// lower-cased); a broken file is refused with the file and what is wrong in it.
#pragma once

#include <string>
#include <vector>

struct LevelingContents;

namespace eng {
class AssetLibrary;
}

// The loadout's items in giving order; false with `error`.
bool ResolveLoadout(eng::AssetLibrary& library, const LevelingContents& catalogue, const std::string& name,
                    std::vector<std::string>& items, std::string& error);

// Whether the catalogue has a weapon or an artifact of that name (lower-cased comparison).
bool CatalogueHolds(const LevelingContents& catalogue, const std::string& item);
