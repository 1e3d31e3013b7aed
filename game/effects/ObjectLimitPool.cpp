#include "game/effects/ObjectLimitPool.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

// The slot record, described beside its owner (its declaration sits inside the pool's header).
void Describe(eng::TypeInfo<ObjectLimitPool::PoolElement>& t) {
    t.Field("GO", &ObjectLimitPool::PoolElement::GO);
    t.Field("lifetime", &ObjectLimitPool::PoolElement::lifetime);
}

void ObjectLimitPool::Describe(eng::TypeInfo<ObjectLimitPool>& t) {
    t.Field("Capacity", &ObjectLimitPool::Capacity);
    t.Field("Pool", &ObjectLimitPool::Pool);
    t.Field("freeElements", &ObjectLimitPool::freeElements);
    t.Field("ElementsPerUpdate", &ObjectLimitPool::ElementsPerUpdate);
}

namespace {
// The non-negative remainder: steps around a ring of `size` slots.
int Wrap(int i, int size) {
    const int r = i % size;
    return r < 0 ? r + size : r;
}
}  // namespace

void ObjectLimitPool::OnFirstFrame() {
    if (!ringReady_) StartRing();
}

void ObjectLimitPool::StartRing() {
    if (Capacity < 1) {
        eng::Log::Errorf("ObjectLimitPool on '%s': Capacity %d is below 1; the pool keeps 1 slot",
                         object().name().c_str(), Capacity);
        Capacity = 1;
    }
    Pool.assign(static_cast<size_t>(Capacity), PoolElement{});
    freeElements = Capacity;
    lasttime = eng::Time::timeSinceSceneLoad();
    currPointer = 0;
    currUpdPointer = 0;
    ringReady_ = true;
}

int ObjectLimitPool::SeekFree(int start) const {
    // The ring is the slot array itself, so a Capacity changed after the start cannot index past it.
    const int size = static_cast<int>(Pool.size());
    if (size == 0) return 0;
    for (int i = 0; i < size; ++i) {
        const int slot = Wrap(start + i, size);
        if (Pool[static_cast<size_t>(slot)].lifetime <= 0) return slot;
    }
    return Wrap(start + 1, size);
}

void ObjectLimitPool::AddToPool(eng::SceneObject* GO, float lifetime) {
    // A registration that comes before the pool's first frame starts the ring now instead of
    // writing into slots that do not exist yet.
    if (!ringReady_) StartRing();
    const int size = static_cast<int>(Pool.size());
    int slot = 0;
    if (freeElements <= 0) {
        slot = Wrap(currPointer + 1, size);  // the oldest registration in ring order
    } else {
        slot = SeekFree(currPointer);
        --freeElements;
    }
    PoolElement& e = Pool[static_cast<size_t>(slot)];
    eng::SceneObject* previous = e.GO.get();
    if (previous != nullptr && previous != GO) eng::Destroy(previous);
    e.GO = GO;
    e.lifetime = lifetime;
    currPointer = slot;
}

void ObjectLimitPool::OnUpdate() {
    const float now = eng::Time::timeSinceSceneLoad();
    if (ElementsPerUpdate <= 0 || Pool.empty()) return;
    // Every slot visited this frame loses the time since the sweep last wrapped to slot 0.
    const float elapsed = now - lasttime;
    const int size = static_cast<int>(Pool.size());
    for (int i = 0; i < ElementsPerUpdate; ++i) {
        PoolElement& e = Pool[static_cast<size_t>(currUpdPointer)];
        if (e.lifetime > 0) {
            e.lifetime -= elapsed;
            if (e.lifetime <= 0) {
                if (eng::SceneObject* go = e.GO.get()) eng::Destroy(go);
                ++freeElements;
            }
        }
        currUpdPointer = Wrap(currUpdPointer + 1, size);
        if (currUpdPointer == 0) lasttime = now;
    }
}
