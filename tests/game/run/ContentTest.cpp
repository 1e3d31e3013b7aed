// The game's content folder: every file loads as its kind, both scenes register, the run scene holds
// what a run needs, the catalogue and timetable have the shape the run relies on, the selection
// screen's button starts a run, and a broken copy of a file is refused with the file and field named.
#include "game/ArenaScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/anim/AnimatorController.h"
#include "engine/assets/AssetLibrary.h"
#include "engine/assets/SceneFile.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/ArenaPulse.h"
#include "game/GameTypes.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/enemies/BaseSpawner.h"
#include "game/enemies/RandomSpawner.h"
#include "game/enemies/SpawnersManager.h"
#include "game/leveling/LevelingContents.h"
#include "game/leveling/LevelingManager.h"
#include "game/leveling/LoadoutFile.h"
#include "game/leveling/UI_MainManager.h"
#include "game/loot/LootboxController.h"
#include "game/perks/ShieldPerk.h"
#include "game/perks/SpikesPerk.h"
#include "game/player/CameraController.h"
#include "game/player/JoystickController.h"
#include "game/run/LevelManager.h"
#include "game/weapons/WandTurret.h"
#include "game/weapons/WandTurretLeveler.h"
#include "game/weapons/wep_GenericArealDenialSpawner.h"
#include "game/weapons/wep_GenericBulletShooter.h"
#include "game/weapons/wep_GenericMortar.h"
#include "game/weapons/wep_GenericOrbital.h"
#include "tests/support/TempDataFolder.h"
#include "tests/support/TestScene.h"

namespace {

using namespace eng;

// Members are destroyed in reverse order of declaration, so the library goes first, then the
// scene, and the data folder outlasts both.
struct Content : ::testing::Test {
    test::TempDataFolder data{"content"};
    std::unique_ptr<test::TestScene> scene;
    AssetLibrary library;

    // Screen size and time scale are set through static calls, so each test puts them back to
    // known values instead of taking over what an earlier test left. The game types have to be
    // registered before a test reads content, because files name their types and the loader looks
    // those names up.
    void SetUp() override {
        Screen::SetSize(1280, 720);
        Time::setTimeScale(1);
        RegisterGameTypes();
        scene = std::make_unique<test::TestScene>(1.0f / 60.0f);
        scene->engine().AddSystem<Input>();
        scene->engine().AddSystem<UiSystem>();
    }
    Engine& engine() { return scene->engine(); }
};

// The asset type a file of an own kind holds.
const TypeDesc* KindType(const std::string& kind) {
    // Built once, on the first call. These five kinds imply their asset type, whereas a file of
    // kind "asset" names its type in a field of its own.
    static const std::map<std::string, const TypeDesc*> kinds = {
        {"mesh", TypeOf<Mesh>()},
        {"material", TypeOf<Material>()},
        {"sprite", TypeOf<Sprite>()},
        {"sound", TypeOf<AudioClip>()},
        {"animatorController", TypeOf<AnimatorController>()}};
    auto it = kinds.find(kind);
    // Null means "not one of these kinds" and is no error here: it lets the caller's else-if chain
    // move on to the loadout branch.
    return it == kinds.end() ? nullptr : it->second;
}

// A loadout file of the content folder names only catalogue items.
bool ShippedLoadoutReads(const std::string& rel) {
    // A library of its own, so the check does not depend on what the fixture's library has loaded
    // so far.
    AssetLibrary library;
    const auto catalogue = library.Load<LevelingContents>("data/Catalogue.json");
    std::vector<std::string> items;
    std::string error;
    // ResolveLoadout takes a bare name, not a path: "some/folder/Starter.json" becomes "Starter".
    const std::string name = std::filesystem::path(rel).stem().string();
    // The catalogue is tested first because the call dereferences it. A loadout that resolves to
    // no items counts as a failure too, since it would pass without naming anything.
    const bool ok = catalogue && ResolveLoadout(library, *catalogue, name, items, error) && !items.empty();
    EXPECT_TRUE(ok) << rel << ": " << error;
    return ok;
}

// Walks the whole folder and picks a loader by each file's "kind". A file that is refused fails
// its own check and the walk goes on, so one run reports all refused files; a file that cannot be
// read as JSON ends the test at once.
TEST_F(Content, EveryFileLoadsAsItsKind) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(library.root())) {
        if (entry.path().extension() != ".json") continue;
        // The generic form uses forward slashes on every platform. The "avatar/" test below
        // depends on that, and so do the relative names handed to the library.
        const std::string rel = entry.path().lexically_relative(library.root()).generic_string();
        // The toolkit's files name toolkit types, which the game does not register; the toolkit's
        // own tests load them.
        if (rel.starts_with("avatar/")) continue;
        Json j;
        ASSERT_TRUE(library.ReadJson(rel, j)) << library.lastError().ToString();
        // A file with no kind reads as an empty string, matches no branch and ends in the
        // "unexpected kind" failure, so it cannot slip through unnoticed.
        const std::string kind = j.value("kind", "");
        bool ok = false;
        // Templates and assets are only loaded, while a scene file is registered with the engine,
        // which is why the fixture needs one. KindType has to come before its own use as a
        // condition: the pointer it returns is both the test and the type to load.
        if (kind == "template")
            ok = library.LoadTemplate(rel) != nullptr;
        else if (kind == "scene")
            ok = RegisterSceneFile(engine(), library, rel);
        else if (kind == "asset")
            ok = library.LoadAsset(rel, *TypeRegistry::Global().Find(j.value("type", ""))) != nullptr;
        else if (const TypeDesc* type = KindType(kind))
            ok = library.LoadAsset(rel, *type) != nullptr;
        else if (kind == "loadout")
            ok = ShippedLoadoutReads(rel);
        else
            ADD_FAILURE() << rel << ": unexpected kind '" << kind << "'";
        EXPECT_TRUE(ok) << library.lastError().ToString();
        ++files;
    }
    // Keeps the loop from passing on an empty or wrong folder. Refused files count as well,
    // skipped toolkit files do not, so 51 is the smallest number that passes.
    EXPECT_GT(files, 50);
    // These sounds are asked for by fixed path, so renaming a file fails here even though the walk
    // above would accept the new name. The length check catches a clip that loads but holds next
    // to nothing.
    for (const char* sound :
         {"sounds/Hit.json", "sounds/GemPickup.json", "sounds/LevelUp.json", "sounds/Death.json"}) {
        auto clip = library.Load<AudioClip>(sound);
        ASSERT_TRUE(clip) << library.lastError().ToString();
        EXPECT_GT(clip->length(), 0.05f) << sound;
    }
}

// Pointers are checked with ASSERT before they are followed, so a missing object ends the test
// with a message instead of a crash; plain values use EXPECT so that several can be reported
// together.
TEST_F(Content, TheRunSceneHoldsWhatARunNeeds) {
    std::string error;
    ASSERT_TRUE(arena::RegisterGameScenes(engine(), error)) << error;
    ASSERT_TRUE(engine().LoadSceneNow(arena::kArenaScene));
    // One frame has to run before the singletons and the references between objects are examined.
    scene->Step();

    const LevelManager* run = LevelManager::Instance.get();
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->player.get(), nullptr);
    EXPECT_EQ(run->player->object().layer(), 10);
    // Compares identity, not mere presence: the manager must point at the controller on the rig
    // itself, not at another one in the scene.
    EXPECT_EQ(run->cameraController.get(),
              engine().FindByName("CameraRig")->GetComponent<CameraController>());
    ASSERT_TRUE(run->lootboxPrefab);
    EXPECT_NE(run->lootboxPrefab->root().GetComponent<LootboxController>(), nullptr);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(engine().FindByName("Knob")->GetComponent<JoystickController>(), nullptr);
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    ASSERT_NE(hud, nullptr);
    EXPECT_GE(hud->levelsExp.size(), 40u);
    // Starts at 1 because each entry is compared with the one before it. Two equal neighbours fail
    // as well, so each level needs strictly more experience than the last.
    for (size_t i = 1; i < hud->levelsExp.size(); ++i) EXPECT_GT(hud->levelsExp[i], hud->levelsExp[i - 1]);
    EXPECT_NE(hud->expSlider.get(), nullptr);
    EXPECT_NE(hud->finaWindow.get(), nullptr);
    EXPECT_NE(LevelingManager::LevelupWindow.get(), nullptr);

    // The timetable: a trickle at the start, a horde's worth of spawns a second by minute ten.
    const auto* waves = engine().FindByName("Waves")->GetComponent<SpawnersManager>();
    ASSERT_NE(waves, nullptr);
    for (const auto& e : waves->Entries) {
        // An ASSERT because perSecond below follows SpawnerObject without checking it again.
        ASSERT_NE(e.SpawnerObject.get(), nullptr) << e.Name;
        EXPECT_NE(e.SpawnerObject->GetComponent<BaseSpawner>(), nullptr) << e.Name;
    }
    // Sums the spawn rate of the entries active at time t. The window includes StartTime and
    // excludes EndTime, so of two entries that meet at 60 only the later counts at 60; a negative
    // EndTime means no end. A spawner with 5 per spawn and an interval of 0.5 adds 10. Entries
    // with another kind of spawner add nothing.
    auto perSecond = [&](float t) {
        float rate = 0;
        for (const auto& e : waves->Entries) {
            const auto* s = e.SpawnerObject->GetComponent<RandomSpawner>();
            if (s && e.StartTime <= t && (e.EndTime < 0 || t < e.EndTime))
                rate += static_cast<float>(s->CountPerSpawn) / s->interval;
        }
        return rate;
    };
    EXPECT_LE(perSecond(0), 1.5f);
    EXPECT_GE(perSecond(600), 30.0f);
    // ... bounded by the live-enemy budget, replacing only enemies out of the spawn ring's reach.
    EXPECT_EQ(waves->MaxLiveEnemies, 2500);
    const auto* effects = engine().FindFirst<LevelQualitySettings>();
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(effects->MaxGemsOnGround, 1500);
    EXPECT_GT(waves->ReplaceDistance, 10.0f);
}

// Every item's levels grow stronger: a pulse reaches farther and hits harder, a shooter deals more
// damage per second of cooldown, a blade ring more while it is out, a mortar more over its blasts' area, a
// toxin more over its pools' area and time, a wand more over its bursts, a
// shield absorbs more hits per second of its cycle, spikes deal more damage per second of theirs.
TEST_F(Content, TheCatalogueRisesLevelByLevel) {
    auto catalogue = library.Load<LevelingContents>("data/Catalogue.json");
    ASSERT_TRUE(catalogue) << library.lastError().ToString();
    EXPECT_GE(catalogue->CraftingReceipts.size(), 2u);
    int shooters = 0;
    // Weapons and artifacts go through the same checks; the list holds pointers, so neither
    // collection is copied.
    for (const auto* items : {&catalogue->Weapons, &catalogue->Artifacts}) {
        ASSERT_GE(items->size(), 3u);
        for (const CharacterItem& item : *items) {
            ASSERT_GE(item.Levels.size(), 5u) << item.Name;
            // Both start again at zero for each item, so levels are compared within an item and
            // never between items, and the first level must score above zero. "damage" holds the
            // previous level's score in whichever formula applied, so the levels of one item are
            // comparable only while they share a component kind.
            float radius = 0, damage = 0;
            for (const ItemLevel& level : item.Levels) {
                ASSERT_TRUE(level.ItemPrefab) << item.Name;
                EXPECT_TRUE(level.ItemLevelSprite) << item.Name;
                const eng::SceneObject& root = level.ItemPrefab->root();
                // The component on the prefab's root picks the formula. The first match wins, and
                // its "continue" keeps the level from reaching the pulse check at the end.
                if (const auto* gun = root.GetComponent<wep_GenericBulletShooter>()) {
                    // Two shots of 10 with a cooldown of 0.8 score 10 * 2 / 0.8 = 25.
                    const float perSecond = gun->StartContactDamage *
                                            static_cast<float>(gun->StartProjectileCount) / gun->Cooldown;
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    // Counts items, not levels: the address matches just for the item's first
                    // level.
                    shooters += &level == &item.Levels.front() ? 1 : 0;
                    continue;
                }
                if (const auto* mortar = root.GetComponent<wep_GenericMortar>()) {
                    // Blast damage per second over the blast's area.
                    const auto* blast =
                        mortar->ExplosionPrefab->root().GetComponentInChildren<eng::SphereCollider>();
                    ASSERT_NE(blast, nullptr) << item.Name;
                    // The radius is squared to stand for area; pi is left out because a constant
                    // factor does not change which level is greater. Damage 10, 2 shells, radius 3
                    // and cooldown 4 score 10 * 2 * 9 / 4 = 45.
                    const float perSecond = mortar->StartContactDamage *
                                            static_cast<float>(mortar->StartProjectileCount) *
                                            blast->radius() * blast->radius() / mortar->Cooldown;
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    continue;
                }
                if (const auto* denier = root.GetComponent<wep_GenericArealDenialSpawner>()) {
                    // Tick damage over the pools' area and the share of the time they lie.
                    const auto* pool = denier->ProjectilePrefab->root().GetComponent<eng::SphereCollider>();
                    ASSERT_NE(pool, nullptr) << item.Name;
                    // Tick damage 5, radius 2, lifespan 3 and cooldown 6 score 5 * 4 * 3 / 6 = 10.
                    // The number of pools has no part in this, so a level that raised nothing but
                    // that number would fail.
                    const float perSecond = denier->StartTickDamage * pool->radius() * pool->radius() *
                                            denier->Lifespan / denier->Cooldown;
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    continue;
                }
                if (const auto* orbital = root.GetComponent<wep_GenericOrbital>()) {
                    // Blade damage over the share of the cycle that a ring is out.
                    const float perSecond = static_cast<float>(orbital->StartProjectileCount) *
                                            (orbital->StartContactDamage + orbital->StartTickDamage) *
                                            orbital->Lifespan /
                                            std::max(orbital->Cooldown, orbital->Lifespan);
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    continue;
                }
                if (const auto* turret = root.GetComponent<WandTurret>()) {
                    // Bolt damage per second of a burst and its cooldown, at the level the item raises
                    // its turret to.
                    WandTurret raised(*turret);
                    if (const auto* leveler = root.GetComponent<WandTurretLeveler>())
                        raised.levelOfGun += static_cast<float>(leveler->Levels);
                    const float bolts = static_cast<float>(raised.countOfBolts());
                    // Bolt count, damage and cooldown are read from the raised copy, after its
                    // level has changed. Four bolts of 10, 0.25 apart, with cooldown 1 score 40 /
                    // (1 + 1) = 20.
                    const float perSecond =
                        bolts * raised.dmg() / (bolts * raised.timeBetweenBolts + raised.cooldown());
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    continue;
                }
                if (const auto* shield = root.GetComponent<ShieldPerk>()) {
                    // With MaxHP 4, lifetime 5 and cooldown 10 the score is 3 / 15 = 0.2. A MaxHP
                    // of 1 scores zero, so an item's first level needs at least 2.
                    const float perSecond =
                        static_cast<float>(shield->MaxHP - 1) / (shield->LifeTime + shield->Cooldown);
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    continue;
                }
                if (const auto* spikes = root.GetComponent<SpikesPerk>()) {
                    // The two middle terms add up to the lifetime, but never to less than the
                    // retract time. Four zones generated 0.5 apart, a lifetime of 3 above the
                    // retract time and a cooldown of 5 make a cycle of 2 + 3 + 5 = 10; with damage
                    // 10 + 15 per zone that scores 4 * 25 / 10 = 10.
                    const float cycle =
                        static_cast<float>(spikes->NumberOfZones) * spikes->CooldownGeneration +
                        std::max(0.0f, spikes->LifeTime - SpikesPerk::kRetractTime) +
                        SpikesPerk::kRetractTime + spikes->Cooldown;
                    const float perSecond = static_cast<float>(spikes->NumberOfZones) *
                                            (spikes->FirstDamage + spikes->MainDamage) / cycle;
                    EXPECT_GT(perSecond, damage) << item.Name;
                    damage = perSecond;
                    continue;
                }
                // What no branch above took must be a pulse, so an item built on a new kind of
                // component fails here until it gets a formula. Radius and damage must both rise;
                // one cannot make up for the other.
                const auto* pulse = root.GetComponent<arena::ArenaPulse>();
                ASSERT_NE(pulse, nullptr) << item.Name;
                EXPECT_GT(pulse->radius, radius) << item.Name;
                EXPECT_GT(pulse->damage, damage) << item.Name;
                radius = pulse->radius;
                damage = pulse->damage;
            }
        }
    }
    EXPECT_GE(shooters, 3);
}

TEST_F(Content, TheSelectionScreensButtonStartsARun) {
    std::string error;
    ASSERT_TRUE(arena::RegisterGameScenes(engine(), error)) << error;
    ASSERT_TRUE(engine().LoadSceneNow(arena::kStartScene));
    scene->Step();
    // Found while still inactive, and the pointer is kept to see the same object switched on after
    // the press.
    SceneObject* loading = engine().FindByName("LoadingScreen", true);
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->activeSelf());
    engine().FindByName("Confirm")->GetComponent<Button>()->Press();
    // The loading screen must show one step after the press, before the arena replaces the start
    // scene; the object is not touched after that change.
    scene->Step();
    EXPECT_TRUE(loading->activeSelf());
    ASSERT_TRUE(scene->StepUntil([&] { return engine().activeScene().name() == arena::kArenaScene; }, 600));
    scene->Step();
    EXPECT_NE(LevelManager::Instance.get(), nullptr);
}

// A designer's typo in any kind of file refuses it with the file and the field named.
TEST_F(Content, AWrongFieldNameRefusesTheFile) {
    // breakIt edits the parsed JSON in memory, so the file on disk keeps its content. The message
    // is compared whole, so rewording the loader's errors means changing it here too.
    struct Case {
        const char* file;
        std::function<void(Json&)> breakIt;
        const char* message;
    };
    const Case cases[] = {
        {"scenes/DemoScene.json",
         [](Json& j) {
             // The message names LevelManager, so that must stay the first component of the Run
             // object.
             for (Json& o : j["objects"])
                 if (o["name"] == "Run") o["components"][0]["fields"]["terrainLayerMsk"] = 512;
         },
         "file 'scenes/DemoScene.json', object 'Run', field 'LevelManager.terrainLayerMsk': LevelManager has "
         "no "
         "field 'terrainLayerMsk'"},
        {"templates/enemies/Brute.json",
         [](Json& j) {
             // The value is copied from the correctly spelt field, which stays in place, so the
             // unknown name is the one thing wrong.
             for (Json& c : j["root"]["components"])
                 if (c["type"] == "HealthController") c["fields"]["MaxHp"] = c["fields"]["MaxHP"];
         },
         "file 'templates/enemies/Brute.json', object 'Brute', field 'HealthController.MaxHp': "
         "HealthController "
         "has no field 'MaxHp'"},
        {"data/Catalogue.json", [](Json& j) { j["fields"]["Weapons"][0]["Nme"] = "Pulse"; },
         "file 'data/Catalogue.json', field 'LevelingContents.Weapons[0].Nme': CharacterItem has no field "
         "'Nme'"},
    };
    for (const Case& c : cases) {
        Json j;
        ASSERT_TRUE(library.ReadJson(c.file, j)) << library.lastError().ToString();
        c.breakIt(j);
        bool refused = false;
        // Each kind has its own entry point for JSON already parsed; the path is passed along just
        // to appear in the error.
        if (j["kind"] == "scene")
            refused = !RegisterSceneJson(engine(), library, j, c.file);
        else if (j["kind"] == "template")
            refused = !library.ReadTemplate(j, c.file);
        else
            refused = !library.ReadAsset(j, *TypeOf<LevelingContents>(), c.file);
        EXPECT_TRUE(refused) << c.file;
        EXPECT_EQ(library.lastError().ToString(), c.message);
    }
}

}  // namespace
