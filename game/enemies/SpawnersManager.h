// Turns spawner objects into waves: a timetable of entries, each switching its object on once
// CurrentTime (scaled seconds counted by the manager) reaches StartTime and off once it reaches
// EndTime (a negative EndTime: never). Each entry is switched on at most once and off at most once;
// an object switched off is never switched on again. Entries whose start has not come are left as
// the scene has them, so spawner objects the timetable starts must be inactive at load.
//
// The manager also holds the run's live-enemy budget, which every spawner under it (or, for spawners
// outside any manager, the first manager found) asks before it creates an enemy. Below
// MaxLiveEnemies living enemies a spawn goes ahead. At the budget a later wave replaces rather than
// adds: the oldest living enemy farther than ReplaceDistance from the player (planar) that is weaker
// than the newcomer (a smaller MaxHP), or of the same strength but straggling more than twice that
// distance away, leaves the run without a death (no drop, no kill) and the newcomer comes in; when there
// is none, the spawn is refused. As the timetable moves on to stronger kinds, they take the places of
// the weak ones far away, so the pressure keeps rising, while even swaps, which would only churn the
// horde, are left out. A negative MaxLiveEnemies sets no bound.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
class ObjectTemplate;
}  // namespace eng

class SpawnersManager : public eng::Component {
public:
    struct SpawnerEntry {
        std::string Name;  // for the designer only
        eng::Handle<eng::SceneObject> SpawnerObject;
        float StartTime = 0;
        float EndTime = -1;
        bool state = false;  // switched on by the manager

        static void Describe(eng::TypeInfo<SpawnerEntry>& t);
    };

    std::vector<SpawnerEntry> Entries;
    float CurrentTime = 0;
    int MaxLiveEnemies = 2500;   // living enemies at most; negative: no bound
    float ReplaceDistance = 20;  // only enemies farther than this from the player are replaced

    SpawnersManager() = default;
    SpawnersManager(const SpawnersManager&) = default;

    // Whether one more enemy made from `kind` may come in around a player standing at `player`; at the
    // budget, true only after an enemy made room for it (see the top of this file).
    bool MakeRoomFor(const eng::ObjectTemplate& kind, const eng::Vec3& player);
    // How many enemies were replaced to keep within the budget.
    int replacedCount() const { return replaced_; }

    static void Describe(eng::TypeInfo<SpawnersManager>& t);

protected:
    void OnUpdate() override;

private:
    int replaced_ = 0;
    // A search that found no enemy to replace, remembered for the rest of its frame: the same or a
    // weaker newcomer is refused without walking the horde again.
    uint64_t refusedFrame_ = 0;
    float refusedMaxHP_ = 0;
    bool refused_ = false;
};
