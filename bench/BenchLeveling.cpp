// Leveling benchmarks: a paused frame while the level-up window waits for a choice (with the
// loadout panel and a full loadout in the scene), and one offer build of a level-up. Each line gives
// the time and the heap allocations per call (counted by the global operator new below); a waiting
// frame should allocate nothing.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchUtil.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/HeadlessDriver.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/leveling/LevelingCharacter.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/Leveling_UI_ItemsPanel.h"
#include "game/leveling/Leveling_UI_LevelupWindow.h"

using namespace eng;

namespace {

// Twelve weapons and twelve artifacts of five levels each, every level with an empty object.
std::shared_ptr<LevelingContents> Catalogue() {
    auto c = std::make_shared<LevelingContents>();
    // One template is shared by all 2 x 12 x 5 = 120 levels, so a change to it would show in each
    // of them.
    auto tmpl = std::make_shared<ObjectTemplate>("Item");
    for (int kind = 0; kind < 2; ++kind) {
        for (int i = 0; i < 12; ++i) {
            CharacterItem item;
            // Names run from Weapon0 to Weapon11 and Artifact0 to Artifact11. LevelingScene hands
            // out items by these exact strings, so both places must change together.
            item.Name = (kind == 0 ? "Weapon" : "Artifact") + std::to_string(i);
            for (int a = 0; a < 5; ++a) {
                ItemLevel level;
                level.ItemPrefab = tmpl;
                level.ItemLevelName = item.Name + " " + std::to_string(a);
                item.Levels.push_back(level);
            }
            (kind == 0 ? c->Weapons : c->Artifacts).push_back(std::move(item));
        }
    }
    return c;
}

struct LevelingScene {
    Engine engine;
    // Built from engine, which must stay declared above it: members are constructed in order of
    // declaration and destroyed in reverse.
    HeadlessDriver driver{engine, 1.0f / 60.0f};
    Input& input = engine.AddSystem<Input>();
    LevelingCharacter* character = nullptr;
    Leveling_UI_LevelupWindow* window = nullptr;

    LevelingScene() {
        auto& manager = engine.CreateObject("Leveling").AddComponent<LevelingManager>();
        manager.LevelingData = Catalogue();
        SceneObject& root = engine.CreateObject("Window");
        window = &root.AddComponent<Leveling_UI_LevelupWindow>();
        auto& panel = engine.CreateObject("Panel").AddComponent<Leveling_UI_ItemsPanel>();
        // The five lists grow in step, so index i means the same choice in each. Button and icon
        // sit on the choice itself, the three texts on child objects of their own.
        for (int i = 0; i < 3; ++i) {
            SceneObject& choice = engine.CreateObject("Choice", &root.transform());
            window->Buttons.emplace_back(&choice.AddComponent<Button>());
            window->ItemIcons.emplace_back(&choice.AddComponent<Image>());
            window->ItemName.emplace_back(
                &engine.CreateObject("Name", &choice.transform()).AddComponent<Text>());
            window->ItemDescriptions.emplace_back(
                &engine.CreateObject("About", &choice.transform()).AddComponent<Text>());
            window->ItemLevels.emplace_back(
                &engine.CreateObject("Level", &choice.transform()).AddComponent<Text>());
        }
        for (int i = 0; i < 6; ++i) {
            panel.WeaponIcons.emplace_back(&engine.CreateObject("W").AddComponent<Image>());
            panel.ArtifactIcons.emplace_back(&engine.CreateObject("A").AddComponent<Image>());
        }
        // The window starts closed, so the frame and the gifts below happen without it; main opens
        // it later.
        root.SetActive(false);
        manager.SceneLevelupWindow = window;
        SceneObject& body = engine.CreateObject("Player");
        character = &body.AddComponent<LevelingCharacter>();
        character->ItemsRoot = &engine.CreateObject("Items", &body.transform()).transform();
        // One frame runs before the gifts, so the components have been through a frame when
        // GiveWeapon is first called.
        driver.Step();
        // Six weapons match the panel's six weapon icons; three artifacts leave three of its
        // artifact icons over.
        for (int i = 0; i < 6; ++i) character->GiveWeapon("Weapon" + std::to_string(i));
        for (int i = 0; i < 3; ++i) character->GiveArtifact("Artifact" + std::to_string(i));
    }
};

template <class F>
void Measure(const char* name, int calls, F&& step) {
    // One call before the counter is read keeps first-use allocations out of the figure.
    step();
    const long before = bench::Allocations();
    double ns = bench::BestNanos(5, calls, [&] { step(); });
    // The 5.0 must match the round count given to BestNanos. With 2000 calls the divisor is
    // 10,000, so 40 allocations print as 0.004. The time is the best round, while the allocations
    // are averaged over all five.
    const double perCall = static_cast<double>(bench::Allocations() - before) / (5.0 * calls);
    std::printf("%s ns_per_call=%.0f allocations_per_call=%.3f\n", name, ns, perCall);
}

}  // namespace

int main() {
    Log::SetSink([](LogLevel, std::string_view) {});
    LevelingScene s;
    // The time scale is zero before the window opens, so the frames measured below run with game
    // time stopped.
    Time::setTimeScale(0);
    LevelingManager::LevelupWindow->object().SetActive(true);
    // No frame runs after SetActive, so the offers have to be up as soon as it returns. Without
    // this check a closed window would be timed as if it were waiting.
    if (!s.window->showingOffers()) {
        std::printf("leveling_waiting_frame error=the window did not open\n");
        return 1;
    }
    Measure("leveling_waiting_frame", 2000, [&] { s.driver.Step(); });
    // This calls the builder directly and steps no frame, so frame cost stays out of the figure.
    // Passing the result to KeepAlive gives it a use.
    Measure("leveling_offer_build", 2000,
            [&] { bench::KeepAlive(LevelingManager::GetRandomForLevelup(3, 1.0f, true)); });
    return 0;
}
