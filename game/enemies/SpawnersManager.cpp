#include "game/enemies/SpawnersManager.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Time.h"
#include "game/enemies/EnemyController.h"
#include "game/run/HealthController.h"

namespace {

// The hit points an enemy is made with; 0 without a health controller.
float MaxHPOf(const eng::SceneObject& o) {
    const HealthController* h = o.GetComponent<HealthController>();
    return h != nullptr ? h->MaxHP : 0.0f;
}

}  // namespace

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
    t.Field("MaxLiveEnemies", &SpawnersManager::MaxLiveEnemies);
    t.Field("ReplaceDistance", &SpawnersManager::ReplaceDistance);
}

bool SpawnersManager::MakeRoomFor(const eng::ObjectTemplate& kind, const eng::Vec3& player) {
    if (MaxLiveEnemies < 0) return true;
    std::vector<EnemyController*>& live = EnemyController::enemies;
    if (live.size() < static_cast<size_t>(MaxLiveEnemies)) return true;
    const float strength = MaxHPOf(kind.root());
    const uint64_t frame = eng::Time::frameCount();
    if (refused_ && refusedFrame_ == frame && strength <= refusedMaxHP_) return false;
    const float far2 = ReplaceDistance * ReplaceDistance;
    const float straggler2 = 4 * far2;  // twice as far
    // Oldest first: the registry lists the living in order of creation.
    for (EnemyController* e : live) {
        const eng::Vec3 q = e->transform().position();
        const float dx = q.x - player.x, dz = q.z - player.z;
        const float d2 = dx * dx + dz * dz;
        if (!(d2 > far2)) continue;
        const float hp = MaxHPOf(e->object());
        // A weaker one gives way to a stronger kind; one of the same strength only when it straggles
        // far behind (an even swap nearby would churn the horde for nothing).
        if (!(hp < strength || (d2 > straggler2 && hp <= strength))) continue;
        e->Retire();  // leaves the registry at once, so the count below is the new one
        ++replaced_;
        return live.size() < static_cast<size_t>(MaxLiveEnemies);
    }
    refused_ = true;
    refusedFrame_ = frame;
    refusedMaxHP_ = strength;
    return false;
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
