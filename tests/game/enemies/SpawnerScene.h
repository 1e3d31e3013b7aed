// A scene for the spawner tests: a player (controller and health) standing at (3, 1, 4) and an enemy
// template whose copies carry a SpawnMark, listed in creation order by Spawned().
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "tests/support/TestScene.h"

namespace spawner_test {

class SpawnMark : public eng::Component {
public:
    SpawnMark() = default;
    SpawnMark(const SpawnMark&) = default;
};

struct SpawnerScene {
    eng::test::TestScene scene;
    eng::TemplateRef enemy;
    PlayerController* player = nullptr;

    explicit SpawnerScene(bool withPlayer = true, float frameTime = 0.02f) : scene(frameTime) {
        auto t = std::make_shared<eng::ObjectTemplate>("Enemy");
        t->root().AddComponent<SpawnMark>();
        enemy = t;
        if (!withPlayer) return;
        auto& obj = scene.Create("Player");
        obj.transform().setPosition({3, 1, 4});
        player = &obj.AddComponent<PlayerController>();
        player->healthController = &obj.AddComponent<HealthController>();
    }

    template <class S>
    S& Spawner(const char* name = "Spawner") {
        S& s = scene.Spawn<S>(name);
        s.SpawnedPrefabs = {enemy};
        s.GroundLayer = eng::LayerMask();  // no ground unless a test adds some
        return s;
    }

    std::vector<SpawnMark*> Spawned() { return scene.engine().FindAll<SpawnMark>(); }
};

}  // namespace spawner_test
