// Dresses the run's player as the chosen character of the roster before its loadout starts: its look
// on Model, its starting weapon on the LevelingCharacter, and its squad members (SquadMember copies,
// placed around the player) that follow it in formation.
#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/player/CharacterRoster.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CharacterLoadout final : public eng::Component {
public:
    static constexpr int ExecutionOrder = -50;  // before the loadout gives its starting weapon

    std::shared_ptr<const CharacterRoster> Roster;
    eng::Handle<eng::Renderer> Model;
    eng::Handle<LevelingCharacter> Loadout;
    eng::TemplateRef SquadMember;

    CharacterLoadout() = default;
    CharacterLoadout(const CharacterLoadout&) = default;

    static void Describe(eng::TypeInfo<CharacterLoadout>& t);

protected:
    void OnFirstFrame() override;
};
