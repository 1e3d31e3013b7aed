/*
 * Loads the stored choice on the first frame, then lets each Next() advance it, store it and
 * redraw through Show(). The roster is shared and const, so the only state changed here is
 * chosen_.
 */
#include "game/player/CharacterSelector.h"

#include "engine/reflect/TypeRegistry.h"

void CharacterSelector::Describe(eng::TypeInfo<CharacterSelector>& t) {
    t.Field("Roster", &CharacterSelector::Roster, eng::Rule().Required());
    t.Field("NameText", &CharacterSelector::NameText);
    t.Field("Model", &CharacterSelector::Model);
    t.Method("Next", &CharacterSelector::Next);
}

void CharacterSelector::OnFirstFrame() {
    if (!Roster) return;
    chosen_ = Roster->StoredChoice();
    Show();
}

void CharacterSelector::Next() {
    if (!Roster || Roster->Characters.empty()) return;
    // Wraps at the end: with 3 characters, 2 becomes 3 % 3 = 0. The empty check above prevents a
    // division by zero.
    chosen_ = (chosen_ + 1) % static_cast<int>(Roster->Characters.size());
    Roster->StoreChoice(chosen_);
    Show();
}

void CharacterSelector::Show() {
    // Also covers an empty roster, where chosen_ is 0 and so is the size.
    if (!Roster || chosen_ >= static_cast<int>(Roster->Characters.size())) return;
    const CharacterRoster::Character& c = Roster->Characters[static_cast<size_t>(chosen_)];
    if (eng::Text* label = NameText.get()) label->text = c.Name;
    if (eng::Renderer* model = Model.get(); model != nullptr && c.Look) model->setSharedMaterials({c.Look});
}
