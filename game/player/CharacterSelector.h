// The selection screen's character choice: shows the chosen character of the roster (its name in
// NameText, its look on the stand's Model) and steps to the next one, round the list, on Next(); each
// step is stored at once, so the run and the next start find it.
#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/player/CharacterRoster.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CharacterSelector final : public eng::Component {
public:
    std::shared_ptr<const CharacterRoster> Roster;
    eng::Handle<eng::Text> NameText;
    eng::Handle<eng::Renderer> Model;

    CharacterSelector() = default;
    CharacterSelector(const CharacterSelector&) = default;

    void Next();
    int chosen() const { return chosen_; }

    static void Describe(eng::TypeInfo<CharacterSelector>& t);

protected:
    void OnFirstFrame() override;

private:
    void Show();
    int chosen_ = 0;
};
