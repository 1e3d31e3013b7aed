#include "game/enemies/SpawnersManager.h"

#include <gtest/gtest.h>

#include "tests/support/TestScene.h"

namespace {

// Counts how often its object was switched on and off.
class Switches : public eng::Component {
public:
    int on = 0;
    int off = 0;
    Switches() = default;
    Switches(const Switches&) = default;

protected:
    void OnEnable() override { ++on; }
    void OnDisable() override { ++off; }
};

TEST(SpawnersManager, EntriesSwitchOnAtTheirStartAndOffOnceAtTheirEnd) {
    eng::test::TestScene scene(0.5f);
    auto& late = scene.Create("Late");
    auto& lateSwitches = late.AddComponent<Switches>();
    late.SetActive(false);
    auto& shortWave = scene.Create("Short");
    auto& shortSwitches = shortWave.AddComponent<Switches>();
    shortWave.SetActive(false);
    lateSwitches.on = lateSwitches.off = shortSwitches.on = shortSwitches.off = 0;

    auto& m = scene.Spawn<SpawnersManager>("Waves");
    m.Entries = {{"late", &late, 30, -1, false}, {"short", &shortWave, 1, 2, false}};

    scene.Step(1);  // 0.5 s
    EXPECT_FALSE(shortWave.activeSelf());
    scene.Step(1);  // 1 s
    EXPECT_TRUE(shortWave.activeSelf());
    EXPECT_TRUE(m.Entries[1].state);
    scene.Step(2);  // 2 s
    EXPECT_FALSE(shortWave.activeSelf());
    EXPECT_FALSE(m.Entries[1].state);

    scene.Step(55);  // 29.5 s
    EXPECT_FALSE(late.activeSelf());
    scene.Step(1);  // 30 s
    EXPECT_TRUE(late.activeSelf());
    scene.Step(200);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_FALSE(shortWave.activeSelf());
    EXPECT_EQ(lateSwitches.on, 1);
    EXPECT_EQ(lateSwitches.off, 0);
    EXPECT_EQ(shortSwitches.on, 1);
    EXPECT_EQ(shortSwitches.off, 1);
    EXPECT_FLOAT_EQ(m.CurrentTime, 130);
}

}  // namespace
