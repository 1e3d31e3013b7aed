/*
 * Hands its icon to the first PerksPanel the current engine finds, once, when the component is
 * created.
 */
#include "game/perks/PerkIcon.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Engine.h"
#include "game/leveling/PerksPanel.h"

void PerkIcon::Describe(eng::TypeInfo<PerkIcon>& t) {
    t.Field("icon", &PerkIcon::icon);
}

void PerkIcon::OnCreate() {
    if (!icon) return;
    if (PerksPanel* strip = eng::Engine::Current().FindFirst<PerksPanel>()) strip->OpenPerk(icon);
}
