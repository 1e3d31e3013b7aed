// A bounded register of live objects (dead bodies, blood pools): a fixed ring of slots, each holding
// one object with the seconds it has left. Objects whose time runs out are destroyed; when every slot
// is taken, registering a new object destroys the oldest one to make room. Expiry is spread over
// frames: each frame examines ElementsPerUpdate slots. Objects are never reused, only bounded.
// A Capacity below 1 is refused with one log line and the ring keeps 1 slot; a registration that
// comes before the first frame creates the ring at once, so nothing registered is dropped.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}

class ObjectLimitPool final : public eng::Component {
public:
    struct PoolElement {
        eng::Handle<eng::SceneObject> GO;  // may be empty or already destroyed
        float lifetime = 0;                // seconds left; 0 or less counts as free
    };

    int Capacity = 1;
    std::vector<PoolElement> Pool;  // created on the first frame
    int freeElements = 0;
    int ElementsPerUpdate = 0;  // slots examined per frame; 0 or less turns expiry off

    // Registers an object for `lifetime` seconds; when every slot is taken the oldest is destroyed.
    void AddToPool(eng::SceneObject* GO, float lifetime);
    // The slot to use next: the first free one from `start` on around the ring, or start + 1.
    int SeekFree(int start) const;

    static void Describe(eng::TypeInfo<ObjectLimitPool>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    // Creates the slots (Capacity of them, at least 1), all free; the sweep's clock starts now.
    void StartRing();

    int currPointer = 0;
    float lasttime = 0;
    int currUpdPointer = 0;
    bool ringReady_ = false;
};
