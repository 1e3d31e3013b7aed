// Puts a perk's icon into the run HUD's perk strip: at its creation it opens the next icon of the
// scene's PerksPanel with `icon`. It sits on the first level's object of a perk item only, so a perk
// takes one place in the strip however often it is levelled up. Without a strip or an icon it does
// nothing.
#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
class Sprite;
}  // namespace eng

class PerkIcon : public eng::Component {
public:
    std::shared_ptr<const eng::Sprite> icon;

    PerkIcon() = default;
    PerkIcon(const PerkIcon&) = default;

    static void Describe(eng::TypeInfo<PerkIcon>& t);

protected:
    void OnCreate() override;
};
