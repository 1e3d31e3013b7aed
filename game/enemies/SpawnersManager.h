// Turns spawner objects into waves: a timetable of entries, each switching its object on once
// CurrentTime (scaled seconds counted by the manager) reaches StartTime and off once it reaches
// EndTime (a negative EndTime: never). Each entry is switched on at most once and off at most once;
// an object switched off is never switched on again. Entries whose start has not come are left as
// the scene has them, so spawner objects the timetable starts must be inactive at load.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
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

    SpawnersManager() = default;
    SpawnersManager(const SpawnersManager&) = default;

    static void Describe(eng::TypeInfo<SpawnersManager>& t);

protected:
    void OnUpdate() override;
};
