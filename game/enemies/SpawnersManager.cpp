#include "game/enemies/SpawnersManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void SpawnersManager::SpawnerEntry::Describe(eng::TypeInfo<SpawnerEntry>& t) {
    t.Field("Name", &SpawnerEntry::Name);
    t.Field("SpawnerObject", &SpawnerEntry::SpawnerObject, eng::Rule().Required());
    t.Field("StartTime", &SpawnerEntry::StartTime, eng::Rule().AtLeast(0));
    t.Field("EndTime", &SpawnerEntry::EndTime, eng::Rule().AtLeast(-1));  // below 0: never ends
    t.Field("state", &SpawnerEntry::state);
}

void SpawnersManager::Describe(eng::TypeInfo<SpawnersManager>& t) {
    t.Field("Entries", &SpawnersManager::Entries);
    t.Field("CurrentTime", &SpawnersManager::CurrentTime);
}

void SpawnersManager::OnUpdate() {
    CurrentTime += eng::Time::deltaTime();
    for (SpawnerEntry& e : Entries) {
        if (!(CurrentTime >= e.StartTime)) continue;
        const bool inWindow = CurrentTime < e.EndTime || e.EndTime < 0;
        if (inWindow == e.state) continue;
        if (eng::SceneObject* o = e.SpawnerObject.get()) o->SetActive(inWindow);
        e.state = inWindow;
    }
}
