/*
 * Changes the health of an owner and checks whether an effect object below it survives two more
 * frames. Exactly 0 is not enough to remove the effect, and without an owner it simply stays.
 */
#include "game/enemies/DestroyOnOwnerDeath.h"

#include <gtest/gtest.h>

#include "game/enemies/EnemyController.h"
#include "tests/support/TestScene.h"

namespace {

TEST(DestroyOnOwnerDeath, TheAttachedObjectGoesOnlyOnceTheOwnerIsBelowZero) {
    struct Case {
        const char* name;
        bool owner;
        float hpChange;
        bool gone;
    };
    for (const Case& c : {Case{"hurt", true, -50, false}, Case{"killed at exactly 0", true, -100, false},
                          Case{"overkilled", true, -150, true}, Case{"no owner", false, 0, false}}) {
        SCOPED_TRACE(c.name);
        eng::test::TestScene scene;
        auto& owner = scene.Create("Enemy");
        HealthController* hc = nullptr;
        if (c.owner) {
            owner.AddComponent<EnemyController>();
            hc = &owner.AddComponent<HealthController>();
        }
        // The effect is a grandchild of the enemy, so looking only at the direct parent would miss
        // the owner and the overkilled case would fail.
        auto& fx = scene.Create("Fx", &scene.Create("Holder", &owner));
        fx.AddComponent<DestroyOnOwnerDeath>();
        eng::Handle<eng::SceneObject> attached = &fx;
        scene.Step();
        if (hc) hc->ChangeHP(c.hpChange);
        scene.Step(2);
        EXPECT_EQ(!attached, c.gone);
        EXPECT_TRUE(owner.activeSelf());
    }
}

}  // namespace
