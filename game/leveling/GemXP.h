// An experience gem on the ground. It has no per-frame work: GemXP_Manager spins it, ends its spawn
// animation and switches its pickup trigger by distance to the player. The player touching the
// trigger collects it once: experience and coins go to the run, then the gem is destroyed.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}

class GemXP final : public eng::Component {
public:
    float ExpCount = 0;
    int CoinsCount = 0;
    eng::Handle<eng::Animator> animator;  // the spawn animation; removed after the spawn time
    eng::Handle<eng::Collider> collider;  // the pickup trigger
    float spawn_time = 0;

    static inline int CrystallsAlive = 0;

    bool collected() const { return collected_; }

    static void Describe(eng::TypeInfo<GemXP>& t);

protected:
    void OnFirstFrame() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnDestroyed() override;

private:
    bool registered_ = false;
    bool collected_ = false;
};
