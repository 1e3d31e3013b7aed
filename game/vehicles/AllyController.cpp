/*
 * Re-aims an agent at its leader on a countdown instead of every frame, leaving the walking in
 * between to the navigation agent.
 */
#include "game/vehicles/AllyController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

using eng::Vec3;

void AllyController::Describe(eng::TypeInfo<AllyController>& t) {
    t.Field("nmaAgent", &AllyController::nmaAgent);
    t.Field("leader", &AllyController::leader);
    t.Field("followDistance", &AllyController::followDistance, eng::Rule().AtLeast(0));
    t.Field("repathInterval", &AllyController::repathInterval, eng::Rule().AtLeast(0));
}

void AllyController::OnUpdate() {
    eng::NavMeshAgent* agent = nmaAgent.get();
    const eng::Transform* target = leader.get();
    if (!agent || !target) return;
    untilRepath_ -= eng::Time::deltaTime();
    if (untilRepath_ > 0) return;
    untilRepath_ = repathInterval;
    const Vec3 here = agent->position();
    Vec3 to = target->position() - here;
    // Height is ignored, so a leader on a slope or ledge counts by ground distance alone.
    to.y = 0;
    const float dist = to.magnitude();
    if (dist <= followDistance) {
        agent->ResetPath();
        return;
    }
    // With the leader 10 away and followDistance 3 the factor is 0.7, so the goal lies 7 along the
    // line. The check above keeps dist above zero here.
    agent->SetDestination(here + to * ((dist - followDistance) / dist));
}
