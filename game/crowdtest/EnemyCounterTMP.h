// Shows how many crowd agents are running: once a second (the first time on its first frame) the
// label gets the number of active SimplestAI components in the scene.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class EnemyCounterTMP final : public eng::Component {
public:
    eng::Handle<eng::Text> CounterText;
    float intrvl = 0;

    EnemyCounterTMP() = default;
    EnemyCounterTMP(const EnemyCounterTMP&) = default;

    // The number of active and enabled SimplestAI components in the running scenes.
    static int ActiveAgents();

    static void Describe(eng::TypeInfo<EnemyCounterTMP>& t);

protected:
    void OnUpdate() override;
};
