/*
 * Runs a panel with three inactive icons through four OpenPerk calls and checks what each call
 * leaves behind. A call activates the next closed icon in list order and gives it the sprite
 * passed in, and lastOpened moves along with it.
 */
#include "game/leveling/PerksPanel.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "tests/support/TestScene.h"

namespace {

TEST(PerksPanel, OpensIconsInOrderAndStopsAtTheEnd) {
    eng::test::TestScene scene;
    auto& strip = scene.Spawn<PerksPanel>("Perks");
    for (int i = 0; i < 3; ++i) {
        eng::SceneObject& o = scene.Create("Perk" + std::to_string(i), &strip.object());
        strip.perksIcons.emplace_back(&o.AddComponent<eng::Image>());
        o.SetActive(false);
    }
    // Four sprites for three icons, so the last call has no icon left to open.
    std::vector<std::shared_ptr<const eng::Sprite>> sprites;
    for (int i = 0; i < 4; ++i)
        sprites.push_back(
            std::make_shared<const eng::Sprite>("perk" + std::to_string(i), nullptr, eng::SpriteRect{}));

    strip.OpenPerk(sprites[0]);
    strip.OpenPerk(sprites[1]);
    EXPECT_TRUE(strip.perksIcons[1]->object().activeSelf());
    EXPECT_FALSE(strip.perksIcons[2]->object().activeSelf());
    strip.OpenPerk(sprites[2]);
    strip.OpenPerk(sprites[3]);  // every icon is open: nothing more happens
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(strip.perksIcons[static_cast<size_t>(i)]->object().activeSelf());
        EXPECT_EQ(strip.perksIcons[static_cast<size_t>(i)]->sprite(), sprites[static_cast<size_t>(i)]);
    }
    // lastOpened equals the number of icons opened, so the refused fourth call must not raise it
    // to 4.
    EXPECT_EQ(strip.lastOpened, 3);
}

}  // namespace
