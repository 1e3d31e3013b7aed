#include "game/leveling/PerksPanel.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"

void PerksPanel::Describe(eng::TypeInfo<PerksPanel>& t) {
    t.Field("perksIcons", &PerksPanel::perksIcons);
    t.Field("lastOpened", &PerksPanel::lastOpened);
    t.Method("OpenPerk", &PerksPanel::OpenPerk);
}

void PerksPanel::OpenPerk(std::shared_ptr<const eng::Sprite> iconSprite) {
    if (lastOpened < 0 || static_cast<size_t>(lastOpened) >= perksIcons.size()) return;
    // A missing image still takes its place in the strip, so later icons keep their order.
    if (eng::Image* icon = perksIcons[static_cast<size_t>(lastOpened)].get()) {
        icon->setSprite(std::move(iconSprite));
        icon->object().SetActive(true);
    }
    ++lastOpened;
}
