/*
 * Applies the stored character choice once, on the first frame: the look goes to the model, the
 * weapon to the loadout, and the squad is spawned beside this object. An absent or empty roster
 * leaves everything as it was.
 */
#include "game/player/CharacterLoadout.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"
#include "game/squad/PlayerCharController.h"

void CharacterLoadout::Describe(eng::TypeInfo<CharacterLoadout>& t) {
    t.Field("Roster", &CharacterLoadout::Roster, eng::Rule().Required());
    t.Field("Model", &CharacterLoadout::Model);
    t.Field("Loadout", &CharacterLoadout::Loadout);
    t.Field("SquadMember", &CharacterLoadout::SquadMember);
}

void CharacterLoadout::OnFirstFrame() {
    if (!Roster || Roster->Characters.empty()) return;
    const CharacterRoster::Character& c = Roster->Characters[static_cast<size_t>(Roster->StoredChoice())];
    if (eng::Renderer* model = Model.get(); model != nullptr && c.Look) model->setSharedMaterials({c.Look});
    if (LevelingCharacter* loadout = Loadout.get()) loadout->StartingWeapon = c.StartingWeapon;
    if (c.Squad == 0) return;
    if (!SquadMember) {
        eng::Log::Warning("CharacterLoadout: " + c.Name + " has a squad but no SquadMember template");
        return;
    }
    const eng::Vec3 at = transform().position();
    for (int i = 0; i < c.Squad; ++i) {
        // Members stand 1 unit apart along world x, centred on this object and 1 unit behind it on
        // z: a squad of 3 gets x offsets -1, 0 and 1, a squad of 2 gets -0.5 and 0.5.
        const eng::Vec3 spot =
            at + eng::Vec3{static_cast<float>(i) - 0.5f * static_cast<float>(c.Squad - 1), 0, -1};
        eng::SceneObject* member =
            eng::Engine::Current().Instantiate(*SquadMember, spot, eng::Quat::identity());
        if (member == nullptr) continue;
        // Links the member to the PlayerController on this same object.
        if (auto* m = member->GetComponent<PlayerCharController>())
            m->PlrContr = GetComponent<PlayerController>();
    }
}
