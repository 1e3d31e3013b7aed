/*
 * Sets up a run's shared state, keeps its periodic work going and handles the scene changes around
 * it. The first manager created claims Instance, loads the record and reports the run; the first
 * frame then measures the visible ground and starts the two gem loops. Later calls from the game
 * lean on that state: the screen test on the measured offsets, chests on the player's height,
 * blood pools on a first-in, first-out queue. Reloading the scene ends the manager, and its
 * destruction writes the record back. The two small components at the end only load scenes.
 */
#include "game/run/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/effects/BloodPool.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/loot/LootboxController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/run/RunStats.h"

void LevelManager::Describe(eng::TypeInfo<LevelManager>& t) {
    t.Field("player", &LevelManager::player);
    t.Field("lootboxPrefab", &LevelManager::lootboxPrefab);
    t.Field("terrainLayerMask", &LevelManager::terrainLayerMask);
    t.Field("cameraController", &LevelManager::cameraController);
    t.Field("yUpOffset", &LevelManager::yUpOffset);
    t.Field("yDownOffset", &LevelManager::yDownOffset);
    t.Field("rightUpOffsets", &LevelManager::rightUpOffsets);
    t.Field("leftDownOffsets", &LevelManager::leftDownOffsets);
    t.Field("maxBloodFx", &LevelManager::maxBloodFx);
    t.Method("Restart", &LevelManager::Restart);
}

void LevelManager::OnCreate() {
    // A second manager removes its whole object and returns before loading anything, so the record
    // is not read twice and the run is not counted twice.
    if (Instance) {
        eng::Engine::Current().Destroy(object());
        return;
    }
    Instance = this;
    playerData = std::make_shared<PlayerData>();
    playerData->LoadData(playerPrefsKey, nullptr);
    RunStats::RunStarted();
}

void LevelManager::OnDestroyed() {
    // The run's coins and kills are the player's: keep them when the scene goes (restart, quit).
    if (Instance.get() == this && playerData) playerData->SaveData();
}

void LevelManager::OnFirstFrame() {
    PlayerController* p = player.get();
    eng::Camera* cam = eng::Camera::main();
    if (p != nullptr && cam != nullptr) {
        auto& physics = eng::PhysicsWorld::Get();
        const eng::Vec3 at = p->transform().position();
        // Viewport (1,1) is the top right corner of the view and (0,0) the bottom left. Both
        // offsets are stored as distances from the player, with world z in the y member. A ray
        // that misses the ground within 300 units leaves the offset at its previous value.
        if (auto hit = physics.Raycast(cam->ViewportPointToRay(eng::Vec2{1, 1}), 300, terrainLayerMask))
            rightUpOffsets = {hit->point.x - at.x, hit->point.z - at.z};
        if (auto hit = physics.Raycast(cam->ViewportPointToRay(eng::Vec2{0, 0}), 300, terrainLayerMask))
            leftDownOffsets = {at.x - hit->point.x, at.z - hit->point.z};
    }
    StartSequence(GemCheck());
    StartSequence(GemSpin());
}

eng::Sequence LevelManager::GemCheck() {
    for (;;) {
        if (PlayerController* p = player.get()) GemXP_Manager::CheckGemsColliders(p->transform());
        co_await eng::Wait::Seconds(0.5f);
    }
}

eng::Sequence LevelManager::GemSpin() {
    for (;;) {
        GemXP_Manager::RotateGems(0.05f);
        co_await eng::Wait::Seconds(0.05f);
    }
}

bool LevelManager::CheckObjectInScreen(const eng::Vec3& position) const {
    const PlayerController* p = player.get();
    if (p == nullptr) return false;
    const eng::Vec3 at = p->transform().position();
    // With the player at x = 10, a left offset of 8 and a right offset of 12, x counts as on
    // screen strictly between 2 and 22. The offsets date from the first frame, so the answer fits
    // the view only while the camera keeps its angle and distance to the player.
    return position.x > at.x - leftDownOffsets.x && position.x < at.x + rightUpOffsets.x &&
           position.z > at.z - leftDownOffsets.y && position.z < at.z + rightUpOffsets.y;
}

void LevelManager::CreateLootBox(AwardsList& loot, const eng::Vec3& pos) {
    if (!lootboxPrefab) {
        eng::Log::Info("Не указан префаб для сундука в LevelManager!");
        return;
    }
    const PlayerController* p = player.get();
    if (p == nullptr) return;  // a chest needs the player's height, and would close at once anyway
    const eng::Vec3 at{pos.x, p->transform().position().y, pos.z};
    const eng::Quat turn = eng::Quat::Euler(0, eng::Random::Range(0.0f, 360.0f), 0);
    eng::SceneObject* chest = eng::Engine::Current().Instantiate(*lootboxPrefab, at, turn);
    if (chest == nullptr) return;
    // The controller may sit on a child of the prefab. Without one the chest still appears, but
    // the loot is not played.
    if (auto* controller = chest->GetComponentInChildren<LootboxController>()) controller->PlayLoot(loot);
}

void LevelManager::StartTimer(float time, std::function<void()> action) {
    // Calling an empty std::function throws, so it is refused here rather than when the wait is
    // over.
    if (!action) return;
    StartSequence(Delayed(time, std::move(action)));
}

// Both parameters are taken by value because a coroutine keeps its own copies across the wait; a
// reference could outlive the caller's object.
eng::Sequence LevelManager::Delayed(float time, std::function<void()> action) {
    co_await eng::Wait::Seconds(time);
    action();
}

void LevelManager::AddNewBloodEffect(BloodPool& pool) {
    // The empty test protects front() when maxBloodFx is negative. A pool already destroyed
    // elsewhere leaves a null handle, which is still popped so that the queue moves on.
    if (!bloodsEffectContainer.empty() && static_cast<int>(bloodsEffectContainer.size()) > maxBloodFx) {
        if (BloodPool* oldest = bloodsEffectContainer.front().get())
            eng::Engine::Current().Destroy(oldest->object());
        bloodsEffectContainer.pop_front();
    }
    bloodsEffectContainer.emplace_back(&pool);
}

void LevelManager::Restart() {
    // Reloads the scene this object belongs to, whereas Restarter takes whichever scene is active.
    if (eng::Scene* s = object().scene()) eng::Engine::Current().LoadScene(s->name());
}

void Restarter::Describe(eng::TypeInfo<Restarter>& t) {
    t.Method("Restart", &Restarter::Restart);
}

void Restarter::Restart() {
    auto& engine = eng::Engine::Current();
    engine.LoadScene(engine.activeScene().name());
}

void SelectCharacterCanvas::Describe(eng::TypeInfo<SelectCharacterCanvas>& t) {
    t.Field("loadSceneName", &SelectCharacterCanvas::loadSceneName);
    t.Field("loadingScreen", &SelectCharacterCanvas::loadingScreen);
    t.Method("ClickOnConfirm", &SelectCharacterCanvas::ClickOnConfirm);
}

void SelectCharacterCanvas::ClickOnConfirm() {
    StartSequence(Loading());
}

eng::Sequence SelectCharacterCanvas::Loading() {
    // Without a loading screen the wait and the load still go ahead.
    if (eng::SceneObject* screen = loadingScreen.get()) screen->SetActive(true);
    for (int i = 0; i < 3; ++i) co_await eng::Wait::EndOfFrame();
    eng::Engine::Current().LoadSceneAsync(loadSceneName);
}
