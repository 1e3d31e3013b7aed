#include "game/leveling/GemXP_Manager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "game/leveling/GemXP.h"
#include "tests/game/leveling/PickupScene.h"
#include "tests/support/TestScene.h"

namespace {

// Gems in a bare scene (no run manager, so nothing ticks the registry but the test).
struct GemRegistry : ::testing::Test {
    std::unique_ptr<eng::test::TestScene> scene;

    void SetUp() override {
        gems_test::ResetPickupStatics();
        scene = std::make_unique<eng::test::TestScene>();
    }
    void TearDown() override {
        scene.reset();
        gems_test::ResetPickupStatics();
    }

    GemXP& Gem(const eng::Vec3& at = {}) {
        eng::SceneObject& o = scene->Create("Gem");
        o.transform().setPosition(at);
        auto& trigger = o.AddComponent<eng::SphereCollider>(0.5f);
        trigger.setTrigger(true);
        auto& gem = o.AddComponent<GemXP>();
        gem.collider = &trigger;
        return gem;
    }
};

TEST_F(GemRegistry, TheFirstGemCreatesTheSharedSpinsAndEveryIndexIsInRange) {
    for (int i = 0; i < 40; ++i) Gem();
    scene->Step();
    ASSERT_EQ(GemXP_Manager::rotation_datas.size(), 5u);
    ASSERT_EQ(GemXP_Manager::gems.size(), 40u);
    bool seen[5] = {};
    for (const GemXP_Data& d : GemXP_Manager::gems) {
        ASSERT_GE(d.index_quaternion, 0);
        ASSERT_LT(d.index_quaternion, 5);
        seen[d.index_quaternion] = true;
    }
    EXPECT_TRUE(seen[0] && seen[4]);  // both ends of the range are drawn
    for (const RotationY_Data& r : GemXP_Manager::rotation_datas) {
        EXPECT_GE(r.speed, 80);
        EXPECT_LE(r.speed, 100);
        EXPECT_NEAR(r.quaternion.x, 0, 1e-6f);  // a turn about the vertical only
        EXPECT_NEAR(r.quaternion.z, 0, 1e-6f);
        EXPECT_LE(r.quaternion.eulerAngles().y, 180.01f);
    }

    // Later gems, in this scene or the next, reuse the spins.
    scene.reset();
    EXPECT_TRUE(GemXP_Manager::gems.empty());
    scene = std::make_unique<eng::test::TestScene>();
    Gem();
    scene->Step();
    EXPECT_EQ(GemXP_Manager::rotation_datas.size(), 5u);
    EXPECT_EQ(GemXP_Manager::gems.size(), 1u);
}

TEST_F(GemRegistry, ANonPositiveSpinCountBecomesThree) {
    GemXP_Manager::max_quaternions = 0;
    Gem();
    scene->Step();
    EXPECT_EQ(GemXP_Manager::max_quaternions, 3);
    EXPECT_EQ(GemXP_Manager::rotation_datas.size(), 3u);
    EXPECT_LT(GemXP_Manager::gems[0].index_quaternion, 3);
}

TEST_F(GemRegistry, RemovingAGemErasesOnlyTheEntriesOfItsObject) {
    GemXP& a = Gem();
    GemXP& b = Gem();
    scene->Step();
    GemXP_Manager::AddGem(a);  // a second entry for the same gem
    ASSERT_EQ(GemXP_Manager::gems.size(), 3u);
    GemXP_Manager::RemoveGem(a);
    ASSERT_EQ(GemXP_Manager::gems.size(), 1u);
    EXPECT_EQ(GemXP_Manager::gems[0].gemXP, &b);
}

// Past the bound the oldest drop vanishes, uncollected: a long run's floor does not fill up.
TEST_F(GemRegistry, PastTheBoundTheOldestGemGoesUncollected) {
    GemXP_Manager::maxGems = 2;
    GemXP& oldest = Gem();
    GemXP& middle = Gem();
    scene->Step();
    const eng::Handle<eng::SceneObject> gone = &oldest.object();
    GemXP& newest = Gem();
    scene->Step();  // registered on its first frame
    ASSERT_EQ(GemXP_Manager::gems.size(), 2u);
    EXPECT_EQ(GemXP_Manager::gems[0].gemXP, &middle);
    EXPECT_EQ(GemXP_Manager::gems[1].gemXP, &newest);
    EXPECT_FALSE(gone);
    EXPECT_EQ(GemXP::CrystallsAlive, 2);
}

TEST_F(GemRegistry, TicksSpinEveryGemWithItsSharedRotation) {
    GemXP& gem = Gem();
    scene->Step();
    GemXP_Manager::RotateGems(0);  // no turn yet: the gem takes its spin's start rotation
    const RotationY_Data& spin =
        GemXP_Manager::rotation_datas[static_cast<size_t>(GemXP_Manager::gems[0].index_quaternion)];
    const float start = spin.quaternion.eulerAngles().y;
    EXPECT_NEAR(eng::Quat::Angle(gem.transform().rotation(), spin.quaternion), 0, 0.01f);

    GemXP_Manager::RotateGems(0.05f);
    const float turned = std::fmod(spin.quaternion.eulerAngles().y - start + 360.0f, 360.0f);
    EXPECT_NEAR(turned, spin.speed * 0.05f, 0.01f);
    EXPECT_GE(turned, 3.99f);
    EXPECT_LE(turned, 5.01f);
    EXPECT_NEAR(eng::Quat::Angle(gem.transform().rotation(), spin.quaternion), 0, 0.01f);
}

TEST_F(GemRegistry, TheSpawnAnimationGoesOnTheFortyFirstTick) {
    GemXP& gem = Gem();
    gem.animator = &gem.object().AddComponent<eng::Animator>();
    GemXP& plain = Gem();  // no animator: it only spins
    scene->Step();
    for (int tick = 1; tick <= 40; ++tick) GemXP_Manager::RotateGems(0.05f);
    scene->Step();
    EXPECT_LT(gem.spawn_time, 2.0f);
    EXPECT_NE(gem.object().GetComponent<eng::Animator>(), nullptr);

    GemXP_Manager::RotateGems(0.05f);
    scene->Step();
    EXPECT_EQ(gem.object().GetComponent<eng::Animator>(), nullptr);
    const float stopped = gem.spawn_time;
    GemXP_Manager::RotateGems(0.05f);
    EXPECT_EQ(gem.spawn_time, stopped);
    EXPECT_EQ(plain.spawn_time, 0);
}

// The pickup window is a square of half-width 20 around the player on x and z; height is ignored.
TEST_F(GemRegistry, PickupTriggersAreOnOnlyInsideTheSquareAroundThePlayer) {
    struct Case {
        eng::Vec3 offset;
        bool on;
    };
    const Case cases[] = {
        {{15, 0, 25}, false},  {{15, 0, 15}, true},     {{5, 30, 5}, true},       {{20, 0, 20}, true},
        {{-20, 0, -20}, true}, {{20.01f, 0, 0}, false}, {{0, 0, -20.01f}, false}, {{-25, 0, 0}, false},
    };
    eng::SceneObject& player = scene->Create("Player");
    const eng::Vec3 at{100, 2, -40};
    player.transform().setPosition(at);
    std::vector<GemXP*> gems;
    for (const Case& c : cases) gems.push_back(&Gem(at + c.offset));
    scene->Step();
    GemXP_Manager::CheckGemsColliders(player.transform());
    for (size_t i = 0; i < gems.size(); ++i)
        EXPECT_EQ(gems[i]->collider->enabled(), cases[i].on)
            << "offset " << cases[i].offset.x << "," << cases[i].offset.y << "," << cases[i].offset.z;

    // The player walks away: every trigger goes off; back again, the same ones come on.
    player.transform().setPosition(at + eng::Vec3{500, 0, 0});
    GemXP_Manager::CheckGemsColliders(player.transform());
    for (GemXP* g : gems) EXPECT_FALSE(g->collider->enabled());
    player.transform().setPosition(at);
    GemXP_Manager::CheckGemsColliders(player.transform());
    for (size_t i = 0; i < gems.size(); ++i) EXPECT_EQ(gems[i]->collider->enabled(), cases[i].on);
}

}  // namespace
