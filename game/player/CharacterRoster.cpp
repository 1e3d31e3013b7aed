/*
 * Registers the roster's fields and converts between a list index and the name kept in the
 * preference store. StoredChoice reads the name and lets Find turn it into an index, while
 * StoreChoice writes the name and saves at once. As the name is what persists, reordering
 * Characters keeps a player's choice, but renaming a character loses it.
 */
#include "game/player/CharacterRoster.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reflect/TypeRegistry.h"

void CharacterRoster::Character::Describe(eng::TypeInfo<Character>& t) {
    t.Field("Name", &Character::Name, eng::Rule().Required());
    t.Field("Look", &Character::Look);
    t.Field("StartingWeapon", &Character::StartingWeapon);
    t.Field("Squad", &Character::Squad, eng::Rule().AtLeast(0));
}

void CharacterRoster::Describe(eng::TypeInfo<CharacterRoster>& t) {
    t.Field("Characters", &CharacterRoster::Characters);
}

int CharacterRoster::Find(std::string_view name) const {
    // Names must match exactly, case included; of two characters with the same name the first is
    // found.
    for (size_t i = 0; i < Characters.size(); ++i)
        if (Characters[i].Name == name) return static_cast<int>(i);
    return -1;
}

int CharacterRoster::StoredChoice() const {
    // The 0 returned here is no valid index, so callers must check the size; front() below needs a
    // non-empty list.
    if (Characters.empty()) return 0;
    const eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    if (!store.HasKey(kChoiceKey)) {
        eng::Log::Info(std::string("No character chosen yet: playing ") + Characters.front().Name);
        return 0;
    }
    const std::string stored = store.GetString(kChoiceKey);
    const int found = Find(stored);
    if (found >= 0) return found;
    eng::Log::Warning(std::string("The stored character choice '") + stored + "' (" + kChoiceKey +
                      ") names no character: playing " + Characters.front().Name);
    return 0;
}

bool CharacterRoster::StoreChoice(int index) const {
    if (index < 0 || index >= static_cast<int>(Characters.size())) return false;
    eng::PreferenceStore& store = eng::PreferenceStore::Shared();
    store.SetString(kChoiceKey, Characters[static_cast<size_t>(index)].Name);
    return store.Save();
}
