// An ally on the navigation mesh: while its leader (the cart) is farther than followDistance it walks
// toward a point followDistance short of the leader, re-aimed every repathInterval seconds; closer
// than that it stops. Without an agent or a leader it stands still.
#pragma once

#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class AllyController final : public eng::Component {
public:
    eng::Handle<eng::NavMeshAgent> nmaAgent;
    eng::Handle<eng::Transform> leader;
    float followDistance = 3;      // world units
    float repathInterval = 0.25f;  // seconds of game time

    AllyController() = default;
    AllyController(const AllyController&) = default;

    static void Describe(eng::TypeInfo<AllyController>& t);

protected:
    void OnUpdate() override;

private:
    float untilRepath_ = 0;
};
