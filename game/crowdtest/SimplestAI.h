// The crowd test agent: runs straight at its target (the run's player when none is set) and dies after
// a random lifetime, replaced by one new agent from the scene's spawner so that the crowd keeps its
// size. It moves a navigation agent by an offset when it has one, else sets the velocity of its 3D
// body (turning to face the run) and of its 2D body. One speed can be shared by all agents
// (GlobalSpeed, switched on by UseGlobalSpeed; both outlive scene loads).
//
// The lifetime timer belongs to the enabled component: disabling the agent (a game enemy's death does)
// ends the timer, and a replacement is asked for only where the scene has a Spawner.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics2d/RigidBody2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class SimplestAI final : public eng::Component {
public:
    eng::Handle<eng::NavMeshAgent> NMA;
    eng::Handle<eng::RigidBody> RB;
    eng::Handle<eng::RigidBody2D> RB2D;
    eng::Handle<eng::SceneObject> Target;
    float Speed = 0;
    static float GlobalSpeed;
    static bool UseGlobalSpeed;
    eng::Vec3 ProjectPlane{0, 1, 0};
    float lifetime = 30;

    SimplestAI() = default;
    SimplestAI(const SimplestAI&) = default;

    // The running direction toward `target` from `from`: normalised, then flattened onto the plane
    // with normal `plane` (not normalised again). Zero when the target is straight along the normal.
    static eng::Vec3 RunDirection(const eng::Vec3& from, const eng::Vec3& target, const eng::Vec3& plane);
    // The speed this agent runs at now.
    float CurrentSpeed() const { return UseGlobalSpeed ? GlobalSpeed : Speed; }

    static void Describe(eng::TypeInfo<SimplestAI>& t);

protected:
    void OnFirstFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    eng::Sequence DeathTimer();
    void StartTimer();

    eng::SequenceHandle timer_;
    bool drawn_ = false;  // the lifetime has been drawn (first frame)
};
