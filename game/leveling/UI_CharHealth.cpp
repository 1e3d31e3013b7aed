/*
 * Copies the bound character's health fraction into an image's fill; with either reference null
 * the image keeps its last fill.
 */
#include "game/leveling/UI_CharHealth.h"

#include "engine/reflect/TypeRegistry.h"

void UI_CharHealth::Describe(eng::TypeInfo<UI_CharHealth>& t) {
    t.Field("Health", &UI_CharHealth::Health);
    t.Field("Img", &UI_CharHealth::Img);
}

void UI_CharHealth::OnUpdate() {
    const HealthController* health = Health.get();
    eng::Image* img = Img.get();
    if (health != nullptr && img != nullptr) img->setFillAmount(health->GetHealthPercent());
}
