// Turns an animated body into a physics ragdoll when a damage event leaves its character without
// health, within a budget of ragdolls alive at once shared by every body.
//
// On its first frame the ragdoll's rigid bodies are made kinematic and its colliders switched off
// (and told to ignore one another), so the animation drives the body. At death, if the budget has
// room, the animated body may be swapped for a separate ragdoll body (SubstituteBody), the animation
// state machine stops, every body becomes dynamic and is thrown backwards (against this object's
// facing) with probability 0.4, always when its object's name contains "spine" in any case, each
// thrown part 60 per unit mass harder than the one before it (from 450); then the colliders come on.
// With the budget full the body stays animated for good, nothing is queued. The slot is held until
// this component is destroyed. The effect budget sets TotalPosibleRagdolls and clears
// CurrentRagdolls when a scene starts.
//
// A body that lists Parts carries no ragdoll while it lives: Rbs and Cs stay empty on the first
// frame and the character's own bodies are left alone. At a death within the budget, before the
// throw, each listed part gets a rigid body of its mass, a capsule collider and, when it names a
// parent part, a joint to that part's body (no travel, twist and swing held to its limits); the new
// bodies and colliders fill Rbs and Cs (the colliders ignore one another) and go with the bone
// objects, so with the corpse. PartsLayer, when 0-31, is the layer the parts' objects take (one that
// meets the floor and not the living crowd). A full budget builds nothing.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/RagdollPart.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}

class RagdollOnDeath : public eng::Component {
public:
    static inline int TotalPosibleRagdolls = 10;
    static inline int CurrentRagdolls = 0;

    eng::Handle<HealthController> MyHealth;
    bool Ragdolled = false;
    std::vector<eng::Handle<eng::RigidBody>> Rbs;
    std::vector<eng::Handle<eng::Collider>> Cs;
    eng::Handle<eng::Animator> Anmtr;
    bool SubstituteBody = false;
    eng::Handle<eng::SceneObject> BaseBody;
    eng::Handle<eng::SceneObject> Ragdoll;
    std::vector<RagdollPart> Parts;  // built at death; empty: the hierarchy's own bodies ragdoll
    int PartsLayer = -1;             // layer of the built parts' objects; -1 keeps theirs

    RagdollOnDeath() = default;
    RagdollOnDeath(const RagdollOnDeath& other)
        : Component(other),
          MyHealth(other.MyHealth),
          SubstituteBody(other.SubstituteBody),
          BaseBody(other.BaseBody),
          Ragdoll(other.Ragdoll),
          Parts(other.Parts),
          PartsLayer(other.PartsLayer) {}

    void DamageTaken();

    static void Describe(eng::TypeInfo<RagdollOnDeath>& t);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void BuildParts();

    bool subscribed_ = false;
};
