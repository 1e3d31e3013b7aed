// The loadout panel: one icon per weapon slot index and one per artifact slot index of the current
// character. It has no per-frame work; it changes only when UpdatePanel is called (every successful
// give does so).
//
// A filled slot whose level has an icon shows that icon; a slot emptied by crafting hides its icon,
// so the panel never shows a consumed item; a filled slot whose level has no icon leaves its image
// as it was. Slot indices without an image, and the whole panel without a current character, are
// skipped.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class Leveling_UI_ItemsPanel : public eng::Component {
public:
    std::vector<eng::Handle<eng::Image>> WeaponIcons;    // one per weapon slot index
    std::vector<eng::Handle<eng::Image>> ArtifactIcons;  // one per artifact slot index

    // The scene's panel (cached; searched again once the cached one is gone); null when none.
    static Leveling_UI_ItemsPanel* Instance();
    // Refreshes the scene's panel, if there is one.
    static void UpdatePanel();
    void i_UpdatePanel();

    static void Describe(eng::TypeInfo<Leveling_UI_ItemsPanel>& t);

private:
    static inline eng::Handle<Leveling_UI_ItemsPanel> _instance;
};
