#include "game/effects/RendererDamageEffect.h"

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/run/Character_Base.h"
#include "tests/support/TestScene.h"

namespace {

class Target : public Character_Base {
public:
    Target() = default;
    Target(const Target&) = default;
};

struct Flashing {
    eng::test::TestScene scene{0.05f};
    std::shared_ptr<eng::Material> shared = std::make_shared<eng::Material>();
    eng::SceneObject& body = scene.Create("Body");
    eng::SceneObject& part = scene.Create("Part", &body);
    eng::MeshRenderer& r = part.AddComponent<eng::MeshRenderer>();
    HealthController* health = nullptr;
    RendererDamageEffect* fx = nullptr;

    explicit Flashing(bool withHealth = true) {
        r.setSharedMaterials({shared, shared});
        if (withHealth) {
            body.AddComponent<Target>();
            health = &body.AddComponent<HealthController>();
        }
        fx = &body.AddComponent<RendererDamageEffect>();
        fx->DamagedColor = {1, 0.5f, 0, 1};
        scene.Step();
    }
    eng::Color Emission(int slot) const {
        return fx->Ms[static_cast<size_t>(slot)]->GetColor("_EmissionColor");
    }
};

// Private emissive copies per slot; a hit flashes at full strength (colour x 3), a second hit
// restarts it, and it fades to black half a second after the last one.
TEST(RendererDamageEffect, FlashRisesOnEachHitAndFadesInHalfASecond) {
    Flashing f;
    ASSERT_EQ(f.fx->Ms.size(), 2u);
    EXPECT_NE(f.fx->Ms[0], f.shared);
    EXPECT_TRUE(f.r.isInstanced(0));
    EXPECT_TRUE(f.fx->Ms[0]->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(f.shared->IsKeywordEnabled("_EMISSION"));

    f.health->ChangeHP(-1);
    EXPECT_FLOAT_EQ(f.fx->Dmgd, 1);
    f.scene.Step();  // 0.05 s: 0.9
    EXPECT_NEAR(f.Emission(1).r, 3 * 0.9f, 1e-4f);
    EXPECT_NEAR(f.Emission(1).g, 1.5f * 0.9f, 1e-4f);
    f.scene.Step(3);  // 0.2 s after the hit
    f.health->ChangeHP(-1);
    EXPECT_FLOAT_EQ(f.fx->Dmgd, 1);
    f.scene.Step(9);  // 0.45 s after the second hit
    EXPECT_GT(f.Emission(0).r, 0);
    f.scene.Step(1);
    EXPECT_FLOAT_EQ(f.fx->Dmgd, 0);
    EXPECT_EQ(f.Emission(0), (eng::Color{0, 0, 0, 1}));

    // A heal is not damage.
    f.health->ChangeHP(+1);
    EXPECT_FLOAT_EQ(f.fx->Dmgd, 0);
}

// The copies go when the component does: the renderer is back on its shared materials.
TEST(RendererDamageEffect, DestroyingItGivesTheSharedMaterialsBack) {
    for (bool withHealth : {true, false}) {
        SCOPED_TRACE(withHealth ? "with health" : "without health");
        Flashing f(withHealth);
        EXPECT_EQ(f.fx->Ms.size(), 2u);
        f.scene.engine().Destroy(f.fx);
        f.scene.Step();
        EXPECT_EQ(f.r.sharedMaterials(), (std::vector<std::shared_ptr<eng::Material>>{f.shared, f.shared}));
        EXPECT_FALSE(f.r.isInstanced(0));
        if (f.health != nullptr) f.health->ChangeHP(-1);  // no longer heard
        f.scene.Step();
    }
}

}  // namespace
