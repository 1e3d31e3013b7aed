// The playable characters, as a data asset (content/data/Characters.json): each with its name (shown
// on the selection screen and stored as the choice), its look (the material its body is drawn with),
// the weapon it starts with, and the number of squad members that follow it (0 for none).
//
// The choice lives in the preference store under kChoiceKey as the character's name. A missing key
// or a name the roster does not hold falls back to the first character, with one log line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

struct CharacterRoster {
    struct Character {
        std::string Name;
        std::shared_ptr<eng::Material> Look;
        std::string StartingWeapon;
        int Squad = 0;

        static void Describe(eng::TypeInfo<Character>& t);
    };

    static constexpr const char* kChoiceKey = "SelectedCharacter";

    std::vector<Character> Characters;

    // The index of the character named `name`; -1 when there is none.
    int Find(std::string_view name) const;
    // The stored choice's index (0 when there is no valid one; one log line says why).
    int StoredChoice() const;
    // Stores the choice of character `index` and saves the store; false for an index out of range.
    bool StoreChoice(int index) const;

    static void Describe(eng::TypeInfo<CharacterRoster>& t);
};
