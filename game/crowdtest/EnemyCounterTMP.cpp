/*
 * Counts down by frame time and, on expiry, scans the engine's agents and writes their number to a
 * label.
 */
#include "game/crowdtest/EnemyCounterTMP.h"

#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/ui/Text.h"
#include "game/crowdtest/SimplestAI.h"

void EnemyCounterTMP::Describe(eng::TypeInfo<EnemyCounterTMP>& t) {
    t.Field("CounterText", &EnemyCounterTMP::CounterText);
    t.Field("intrvl", &EnemyCounterTMP::intrvl);
}

int EnemyCounterTMP::ActiveAgents() {
    int n = 0;
    for (const SimplestAI* a : eng::Engine::Current().FindAll<SimplestAI>())
        if (a->isActiveAndEnabled()) ++n;
    return n;
}

void EnemyCounterTMP::OnUpdate() {
    intrvl -= eng::Time::deltaTime();
    // From the default 0, the first positive frame time already takes the countdown below zero.
    // Resetting to 1 drops any overshoot.
    if (!(intrvl < 0)) return;
    intrvl = 1;
    if (eng::Text* label = CounterText.get()) label->text = std::to_string(ActiveAgents());
}
