// Base of the wave spawners: finds the player, and creates one enemy at an offset from the player's
// position flattened onto the spawn plane, dropped onto the ground found below that spot.
//
// The spawn plane passes through the origin, perpendicular to BaseUp. SpawnEnemy casts a ray from 50
// units above the spot straight down, 100 units long, against GroundLayer (triggers ignored); the
// enemy stands at the hit point plus StartPos, or, without ground, at the spot plus StartPos. The
// player is looked up once, on the first frame; while it is absent (never found, or destroyed since)
// nothing is created. Spawners keep no reference to what they create.
//
// Before each enemy the spawner asks the run's live-enemy budget (SpawnersManager::MakeRoomFor of the
// manager above it, else of the first manager in the scene, looked up on the first frame); a refused
// spawn creates nothing and returns null. Without a manager there is no bound.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/SpawnersManager.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class BaseSpawner : public eng::Component {
public:
    static constexpr float kRayHeight = 50;
    static constexpr float kRayLength = 100;

    std::vector<eng::TemplateRef> SpawnedPrefabs;
    eng::Vec3 BaseUp{0, 1, 0};
    eng::Vec3 StartPos;
    eng::Handle<eng::SceneObject> Plr;
    eng::LayerMask GroundLayer = eng::PhysicsWorld::kDefaultRaycastLayers;

    BaseSpawner() = default;
    BaseSpawner(const BaseSpawner&) = default;

    // Plr = the object of the first PlayerController among the loaded scene objects (or none).
    void FindPlayer();
    // Creates one enemy from `prefab` at `Pos` from the player's flattened position, turned to `Rot`.
    // Null, creating nothing, without a player or a template, or when the live-enemy budget is full.
    eng::SceneObject* SpawnEnemy(const eng::TemplateRef& prefab, const eng::Vec3& Pos, const eng::Quat& Rot);

    // Runs a wave countdown on by `dt` and says how many batches came due in that time. A positive
    // interval carries the overshoot over, so batches keep their rate at any frame length (several in
    // one long frame, at most kMaxBatchesPerFrame; the rest is dropped); an interval of 0 or less makes
    // one batch every frame.
    static constexpr int kMaxBatchesPerFrame = 8;
    static int DueBatches(float& countdown, float interval, float dt);

    // v without its component along BaseUp (v itself when BaseUp is zero).
    eng::Vec3 Project(const eng::Vec3& v) const;
    // v / |v|, or zero for a vector of length 1e-5 or less.
    static eng::Vec3 Normalize(const eng::Vec3& v);

    static void Describe(eng::TypeInfo<BaseSpawner>& t);

protected:
    void OnFirstFrame() override;
    // A template picked uniformly from SpawnedPrefabs; null (with one log line per spawner) when the
    // list is empty.
    const eng::TemplateRef* PickPrefab();

private:
    eng::Handle<SpawnersManager> budget_;
    bool reportedEmpty_ = false;
};
