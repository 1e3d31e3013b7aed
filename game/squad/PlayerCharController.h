// A squad member of the split-body player: up to three follow the joystick-driven leader in a fixed
// formation, standing on the ground, and take contact damage from living enemies.
//
// The formation is the static registry PlayerCharacters, in order of joining (on the first frame);
// a member leaves it at its death or destruction and the others close up. With one member it stands
// on the leader, with two they stand 0.5 ahead of and behind the leader, with three the second and
// third stand behind to either side; with more, every member stands still. Each spot is dropped
// onto TerrainLayer by a ray from 10 above, and the member walks to it at Speed.
//
// While the leader is missing or destroyed (it goes 7 s after its death) a member stays where it is.
// Death fires "Death" (with random "DeathNumber"s when the character has an AnimatorData) on the
// body and the legs, turns the body kinematic and removes the member 2 s later.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "game/player/PlayerController.h"
#include "game/run/Character_Base.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class PlayerCharController final : public Character_Base {
public:
    eng::Handle<eng::Animator> bodyAnimator;
    eng::Handle<eng::Animator> legsAnimator;
    eng::LayerMask TerrainLayer;
    eng::Handle<eng::RigidBody> rigidbody;
    eng::Handle<HealthController> healthController;
    float Speed = 0;
    eng::Handle<PlayerController> PlrContr;
    static inline std::vector<PlayerCharController*> PlayerCharacters;
    int myid = 0;

    PlayerCharController() = default;
    PlayerCharController(const PlayerCharController& o)
        : Character_Base(o),
          bodyAnimator(o.bodyAnimator),
          legsAnimator(o.legsAnimator),
          TerrainLayer(o.TerrainLayer),
          healthController(o.healthController),
          Speed(o.Speed),
          PlrContr(o.PlrContr) {}

    // The formation spot of member `index` of `count` around a leader at `leader` facing `forward`
    // with its right `right`; false when the count has no formation (the member stands still).
    static bool FormationSpot(int index, int count, const eng::Vec3& leader, const eng::Vec3& forward,
                              const eng::Vec3& right, eng::Vec3& spot);

    void OnDamage() override {}
    void Death() override;

    static void Describe(eng::TypeInfo<PlayerCharController>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void OnCollisionEnter(const eng::Collision& collision) override;

private:
    void Leave();
    bool Alive() const;
};
