// A homing experience crystal: held down on the ground (a steady force, every physics step) until the
// player touches its trigger, then flies at the player with a speed that keeps rising (a steady
// acceleration, integrated exactly per frame) and is collected within one unit.
#pragma once

#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
class Collider;
}  // namespace eng

class CrystalXP final : public eng::Component {
public:
    eng::Handle<eng::Transform> target;
    float acceleration = 100;
    float currentSpeed = 0;
    eng::Handle<eng::RigidBody> rb;
    float ExpCount = 0;
    int CoinsCount = 0;

    static inline int CrystallsAlive = 0;

    // Throws the crystal up with one strong push.
    void Drop();

    static void Describe(eng::TypeInfo<CrystalXP>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnDestroyed() override;

private:
    bool counted_ = false;
    bool collected_ = false;
};
