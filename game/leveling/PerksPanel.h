// A strip of perk icons that opens one icon per call, strictly in list order, and never closes them.
// No game code calls it; it is for controls and designer wiring. Once every icon is open, further
// calls do nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace eng {
template <class T>
class TypeInfo;
class Sprite;
}  // namespace eng

class PerksPanel : public eng::Component {
public:
    std::vector<eng::Handle<eng::Image>> perksIcons;  // opened in list order
    int lastOpened = 0;                               // index of the next icon to open

    // Shows the next icon with the given sprite.
    void OpenPerk(std::shared_ptr<const eng::Sprite> iconSprite);

    static void Describe(eng::TypeInfo<PerksPanel>& t);
};
