// Scatters crowd test agents in a disc: Spawn() places ten, SpawnOne() one (an agent that dies asks
// for its replacement). The disc of Radius around StartPos lies in the x-z plane when ThreeDe is set,
// else in the x-y plane; each agent's spot is a random direction in that plane times a uniform draw
// in [0, Radius], and it keeps the template's rotation.
//
// InitialAgents (0 by default) places that many agents on the first frame, so that a test scene
// starts with its crowd; the scenes' buttons add ten at a time. Target, when set, is given to the
// placed agents that have none of their own (a template cannot name a scene object).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class Spawner final : public eng::Component {
public:
    eng::TemplateRef Prefab;
    eng::Vec3 StartPos{};
    float Radius = 0;
    bool ThreeDe = true;
    int InitialAgents = 0;
    eng::Handle<eng::SceneObject> Target;

    Spawner() = default;
    Spawner(const Spawner&) = default;

    void Spawn();
    void SpawnOne();

    static void Describe(eng::TypeInfo<Spawner>& t);

protected:
    void OnFirstFrame() override;

private:
    bool reportedEmpty_ = false;
};
