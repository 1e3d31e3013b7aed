// The hub of a run: one per playable scene, reached through Instance.
//
// It owns the scene's player record (loaded at creation, saved when the scene goes away, so a
// restart or quitting keeps what the run earned), holds the references other parts reach through it
// (player, follow camera, ground layers), measures once how much ground the camera shows around the
// player, runs the gem routines (a check every 0.5 s, a spin every 0.05 s, scaled time), creates loot
// chests where enemies die, keeps the blood pools bounded and runs delayed actions. While the player
// is gone (destroyed after its death) nothing reads its position: the gem check skips, no chest is
// made and nothing counts as on screen.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/BloodPool.h"
#include "game/loot/Awards.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerController.h"
#include "game/run/PlayerData.h"

namespace eng {
template <class T>
class TypeInfo;
}

class LevelManager final : public eng::Component {
public:
    static constexpr int ExecutionOrder = -100;  // before the components that read the record

    eng::Handle<PlayerController> player;
    eng::TemplateRef lootboxPrefab;
    eng::LayerMask terrainLayerMask = eng::LayerMask::All();
    static constexpr const char* playerPrefsKey = "PlayerData";
    std::shared_ptr<PlayerData> playerData;
    eng::Handle<CameraController> cameraController;
    static inline eng::Handle<LevelManager> Instance;
    float yUpOffset = 0;
    float yDownOffset = 0;
    eng::Vec2 rightUpOffsets;
    eng::Vec2 leftDownOffsets;
    std::deque<eng::Handle<BloodPool>> bloodsEffectContainer;
    int maxBloodFx = 30;

    void CreateLootBox(AwardsList& loot, const eng::Vec3& pos);
    void StartTimer(float time, std::function<void()> action);
    bool CheckObjectInScreen(const eng::Vec3& position) const;
    void AddNewBloodEffect(BloodPool& pool);
    void Restart();

    static void Describe(eng::TypeInfo<LevelManager>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    eng::Sequence GemCheck();
    eng::Sequence GemSpin();
    eng::Sequence Delayed(float time, std::function<void()> action);
};

// Reloads the active scene; bound to buttons by the designer.
class Restarter final : public eng::Component {
public:
    void Restart();
    static void Describe(eng::TypeInfo<Restarter>& t);
};

// The character-selection screen's confirm handler: shows the loading screen, lets three frames
// end so it is drawn, then loads the game scene in the background.
class SelectCharacterCanvas final : public eng::Component {
public:
    std::string loadSceneName = "DemoScene";
    eng::Handle<eng::SceneObject> loadingScreen;

    void ClickOnConfirm();
    static void Describe(eng::TypeInfo<SelectCharacterCanvas>& t);

private:
    eng::Sequence Loading();
};
