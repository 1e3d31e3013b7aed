/*
 * Turns a loadout name into a list of item names, each checked against the catalogue. A
 * well-formed name with a matching file is read from that file; otherwise the name itself must be
 * a catalogue item. Once a file is found its errors are final, with no fallback to an item of the
 * same name. Use the list only on true: a failure partway leaves the names already accepted in it.
 */
#include "game/leveling/LoadoutFile.h"

#include <algorithm>
#include <filesystem>

#include "engine/assets/AssetLibrary.h"
#include "engine/core/StringUtil.h"
#include "game/leveling/LevelingContents.h"

bool CatalogueHolds(const LevelingContents& catalogue, const std::string& item) {
    const std::string lowered = eng::ToLowerInvariant(item);
    auto in = [&](const std::vector<CharacterItem>& items) {
        return std::any_of(items.begin(), items.end(),
                           [&](const CharacterItem& i) { return eng::ToLowerInvariant(i.Name) == lowered; });
    };
    return in(catalogue.Weapons) || in(catalogue.Artifacts);
}

namespace {

// The empty name needs its own test, because all_of is true for an empty range.
bool IsFileName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

}  // namespace

bool ResolveLoadout(eng::AssetLibrary& library, const LevelingContents& catalogue, const std::string& name,
                    std::vector<std::string>& items, std::string& error) {
    items.clear();
    const std::string file = "loadouts/" + name + ".json";
    std::error_code ec;
    // The name test comes first, so a rejected name is not looked up on disk; a name with a space
    // goes straight to the catalogue. The error_code overload reports a failed lookup as false
    // instead of throwing.
    if (!IsFileName(name) || !std::filesystem::is_regular_file(library.root() / file, ec)) {
        if (!CatalogueHolds(catalogue, name)) {
            error = "no loadout named '" + name + "': neither " + file +
                    " in the content folder nor a catalogue item";
            return false;
        }
        items.push_back(name);
        return true;
    }
    eng::Json json;
    if (!library.ReadJson(file, json)) {
        error = library.lastError().ToString();
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = file + ": " + what;
        return false;
    };
    if (!json.is_object()) return fail("a loadout is an object {\"kind\": \"loadout\", \"items\": [...]}");
    // Runs before the required keys are checked, so a misspelt "item" is reported by name rather
    // than as a missing list.
    for (const auto& [key, value] : json.items())
        if (key != "kind" && key != "items") return fail("unknown key '" + key + "'");
    if (!json.contains("kind") || json["kind"] != "loadout") return fail("\"kind\" must be \"loadout\"");
    if (!json.contains("items") || !json["items"].is_array() || json["items"].empty())
        return fail("\"items\" must be a non-empty list of catalogue item names");
    for (const auto& item : json["items"]) {
        if (!item.is_string() || item.get<std::string>().empty())
            return fail("\"items\" holds something that is not an item name");
        if (!CatalogueHolds(catalogue, item.get<std::string>()))
            return fail("the catalogue has no item named '" + item.get<std::string>() + "'");
        items.push_back(item.get<std::string>());
    }
    return true;
}
