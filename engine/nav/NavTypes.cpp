// The navigation area's types in the registry.
#include "engine/nav/NavMeshAgent.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

void NavMeshAgent::Describe(TypeInfo<NavMeshAgent>& t) {
    // AtLeast(0) lets a speed of zero through; baseOffset and stoppingDistance are registered
    // without a rule, so nothing here bounds them.
    t.Field("speed", &NavMeshAgent::speed, Rule().AtLeast(0));
    t.Field("baseOffset", &NavMeshAgent::baseOffset);
    t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    // These four are registered from a getter alone, with no setter: the agent's place and path
    // change through the methods below.
    t.Property("hasPath", &NavMeshAgent::hasPath);
    t.Property("remainingDistance", &NavMeshAgent::remainingDistance);
    t.Property("isOnNavMesh", &NavMeshAgent::isOnNavMesh);
    t.Property("position", &NavMeshAgent::position);
    t.Method("Move", &NavMeshAgent::Move);
    t.Method("SetDestination", &NavMeshAgent::SetDestination);
    t.Method("ResetPath", &NavMeshAgent::ResetPath);
    t.Method("Warp", &NavMeshAgent::Warp);
}

void RegisterNavTypes(TypeRegistry& r) {
    r.Add<NavMeshAgent>();
}

}  // namespace eng
