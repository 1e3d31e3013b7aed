// An agent on its way through a door: the agent, the door it heads for, and whether it has passed
// the door's entering point yet (false when made).
#pragma once

#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/vehicles/DoorData.h"

struct AgentPoint {
    eng::Handle<eng::NavMeshAgent> agent;
    DoorData door;
    bool isEnter = false;

    AgentPoint() = default;
    AgentPoint(eng::Handle<eng::NavMeshAgent> _agent, DoorData _door)
        : agent(std::move(_agent)), door(std::move(_door)) {}
};
