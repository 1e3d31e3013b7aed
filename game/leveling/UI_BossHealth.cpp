/*
 * Compares the front of the boss list with the boss last bound on each late update, and rewires
 * the follower and fill only on a change.
 */
#include "game/leveling/UI_BossHealth.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Transform.h"
#include "game/enemies/BossController.h"

void UI_BossHealth::Describe(eng::TypeInfo<UI_BossHealth>& t) {
    t.Field("bar", &UI_BossHealth::bar);
    t.Field("follower", &UI_BossHealth::follower);
    t.Field("fill", &UI_BossHealth::fill);
    t.Field("headHeight", &UI_BossHealth::headHeight);
}

void UI_BossHealth::OnAfterUpdate() {
    BossController* boss = BossController::bosses.empty() ? nullptr : BossController::bosses.front();
    if (boss != shown_.get()) {
        shown_ = boss;
        if (boss != nullptr) {
            if (UI_OverheadBar* f = follower.get()) {
                f->anchor = &boss->transform();
                // The scale is read once, at binding: height 2.4 at scale 2 gives an offset of
                // 4.8.
                f->offset = eng::Vec3{0, headHeight * boss->transform().localScale().y, 0};
            }
            if (UI_CharHealth* h = fill.get()) h->Health = boss->health;
        }
    }
    // Outside the change test, so a bar that starts active with no boss is hidden too.
    if (eng::SceneObject* b = bar.get(); b != nullptr && b->activeSelf() != (boss != nullptr))
        b->SetActive(boss != nullptr);
}
