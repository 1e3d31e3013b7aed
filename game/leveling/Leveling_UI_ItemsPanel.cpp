/*
 * Puts the current character's weapon and artifact icons into the panel's images. The static
 * refresh finds the scene's panel through a cached handle and hands over to the instance, which
 * runs the same slot pass once per list. No slot state is kept between calls, so a refresh reads
 * the slots afresh.
 */
#include "game/leveling/Leveling_UI_ItemsPanel.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "game/leveling/LevelingManager.h"

namespace {

void ShowSlots(const std::vector<std::shared_ptr<CharacterSlot>>& slots, int count,
               const std::vector<eng::Handle<eng::Image>>& icons) {
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        // Past the end of the image list no later index can have an image either, so stop; a null
        // entry skips just its own index.
        if (at >= icons.size()) return;
        eng::Image* icon = icons[at].get();
        if (icon == nullptr) continue;
        const CharacterSlot* slot = at < slots.size() ? slots[at].get() : nullptr;
        if (slot == nullptr) {
            if (icon->object().activeSelf()) icon->object().SetActive(false);
            continue;
        }
        // Tested before activation, so an image hidden earlier stays hidden when its new item has
        // no icon.
        if (!slot->Icon) continue;
        if (!icon->object().activeSelf()) icon->object().SetActive(true);
        icon->setSprite(slot->Icon);
    }
}

}  // namespace

void Leveling_UI_ItemsPanel::Describe(eng::TypeInfo<Leveling_UI_ItemsPanel>& t) {
    t.Field("WeaponIcons", &Leveling_UI_ItemsPanel::WeaponIcons);
    t.Field("ArtifactIcons", &Leveling_UI_ItemsPanel::ArtifactIcons);
    t.Method("UpdatePanel", &Leveling_UI_ItemsPanel::i_UpdatePanel);
}

Leveling_UI_ItemsPanel* Leveling_UI_ItemsPanel::Instance() {
    if (Leveling_UI_ItemsPanel* panel = _instance.get()) return panel;
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    Leveling_UI_ItemsPanel* found = engine->FindFirst<Leveling_UI_ItemsPanel>();
    // A failed search stores null, so the next call searches again.
    _instance = found;
    return found;
}

void Leveling_UI_ItemsPanel::UpdatePanel() {
    if (Leveling_UI_ItemsPanel* panel = Instance()) panel->i_UpdatePanel();
}

void Leveling_UI_ItemsPanel::i_UpdatePanel() {
    const LevelingCharacter* character = LevelingManager::CurrentPlayer.get();
    if (character == nullptr) return;
    ShowSlots(character->Weapons, character->BaseWeaponsSlots, WeaponIcons);
    ShowSlots(character->Artifacts, character->BaseArtifactsSlots, ArtifactIcons);
}
