// The shipped perks in the run: offered as catalogue artifacts, given and levelled through the leveling
// manager as a level-up pick gives them, shown in the HUD's perk strip once each, the shield's bubble
// up around the player, and spike zones whose spikes come out of the ground under enemies.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/PerksPanel.h"
#include "game/perks/PeaksEffect.h"
#include "game/perks/ShieldPerk.h"
#include "game/perks/SpikesPerk.h"
#include "game/perks/SpikesZone.h"
#include "tests/game/run/ArenaRun.h"

namespace {

struct PerksInTheRun : arena_test::ArenaRun {
    static bool Give(const char* name) {
        return LevelingManager::GivePlayerArtifact(LevelingManager::GetArtifactAtLevel(name, 0));
    }
};

TEST_F(PerksInTheRun, PickedPerksShowInTheStripAndAct) {
    for (const char* name : {"Shield", "Spikes"}) {
        for (int level = 0; level < 5; ++level) {
            const ItemLevelPtr l = LevelingManager::GetArtifactAtLevel(name, level);
            ASSERT_TRUE(l) << name << level;
            EXPECT_TRUE(l->ItemLevelSprite) << name;
            const eng::SceneObject& root = l->ItemPrefab->root();
            EXPECT_TRUE(root.GetComponent<ShieldPerk>() != nullptr ||
                        root.GetComponent<SpikesPerk>() != nullptr);
        }
    }
    ASSERT_TRUE(Give("Shield"));
    ASSERT_TRUE(Give("Spikes"));
    ASSERT_TRUE(Give("Spikes"));  // a level up takes no second place in the strip
    scene->Step();

    PerksPanel* strip = scene->engine().FindFirst<PerksPanel>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->lastOpened, 2);
    EXPECT_EQ(strip->perksIcons[0]->sprite(),
              LevelingManager::GetArtifactAtLevel("Shield", 0)->ItemLevelSprite);
    EXPECT_EQ(strip->perksIcons[1]->sprite(),
              LevelingManager::GetArtifactAtLevel("Spikes", 0)->ItemLevelSprite);
    EXPECT_TRUE(strip->perksIcons[1]->object().activeInHierarchy());
    EXPECT_FALSE(strip->perksIcons[2]->object().activeInHierarchy());

    ShieldPerk* shield = scene->engine().FindFirst<ShieldPerk>();
    ASSERT_NE(shield, nullptr);
    EXPECT_TRUE(shield->ShieldVisual->activeInHierarchy());
    EXPECT_TRUE(LevelManager::Instance->player->healthController->Immunity());

    // The waves bring enemies on screen; a zone goes under one and its spikes break the ground.
    ASSERT_TRUE(
        scene->StepUntil([&] { return scene->engine().FindFirst<SpikesZone>() != nullptr; }, 60 * 20));
    SpikesZone* zone = scene->engine().FindFirst<SpikesZone>();
    auto* peaks = dynamic_cast<PeaksEffect*>(zone->scriptEffect.get());
    ASSERT_NE(peaks, nullptr);
    scene->StepSeconds(0.6f);
    ASSERT_FALSE(peaks->peaksData.empty());
    for (const Peak& p : peaks->peaksData) {
        EXPECT_LT(p.start_position_y, -0.5f);
        EXPECT_GT(p.transform->position().y, 0.3f);
    }
}

}  // namespace
