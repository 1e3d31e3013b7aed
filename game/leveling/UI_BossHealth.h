// The boss's health bar: binds an overhead bar (UI_OverheadBar) and its fill (UI_CharHealth) to the
// first living boss of the run (BossController::bosses, in order of arrival) and shows `bar` while
// there is one. The bar rides headHeight x the boss's scale above its feet. Rebinding happens only
// when the boss changes; the per-frame work allocates nothing.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/leveling/UI_CharHealth.h"
#include "game/leveling/UI_OverheadBar.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class BossController;

class UI_BossHealth final : public eng::Component {
public:
    static constexpr int ExecutionOrder = 150;  // binds before the overhead bar places itself

    eng::Handle<eng::SceneObject> bar;
    eng::Handle<UI_OverheadBar> follower;
    eng::Handle<UI_CharHealth> fill;
    float headHeight = 2.4f;

    static void Describe(eng::TypeInfo<UI_BossHealth>& t);

protected:
    void OnAfterUpdate() override;

private:
    eng::Handle<BossController> shown_;
};
