#include "game/leveling/GemXP.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/leveling/GemXP_Manager.h"
#include "game/leveling/PickupReward.h"

void GemXP::Describe(eng::TypeInfo<GemXP>& t) {
    t.Field("ExpCount", &GemXP::ExpCount);
    t.Field("CoinsCount", &GemXP::CoinsCount);
    t.Field("animator", &GemXP::animator);
    t.Field("collider", &GemXP::collider);
    t.Field("spawn_time", &GemXP::spawn_time);
}

void GemXP::OnFirstFrame() {
    ++CrystallsAlive;
    GemXP_Manager::AddGem(*this);
    registered_ = true;
}

void GemXP::OnTriggerEnter(eng::Collider& other) {
    // Destruction waits for the end of the frame: a second player volume entering in the same step
    // must not collect the gem again.
    if (collected_ || !other.object().CompareTag("Player")) return;
    collected_ = true;
    GrantPickupReward(ExpCount, CoinsCount);
    eng::Destroy(object());
}

void GemXP::OnDestroyed() {
    // A gem destroyed before its first frame was never counted nor registered.
    if (!registered_) return;
    registered_ = false;
    --CrystallsAlive;
    GemXP_Manager::RemoveGem(*this);
}
