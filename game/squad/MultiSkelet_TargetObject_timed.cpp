/*
 * Counts _cd down by frame time and, when it falls below zero, restarts it and hands Target to the
 * character.
 */
#include "game/squad/MultiSkelet_TargetObject_timed.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void MultiSkelet_TargetObject_timed::Describe(eng::TypeInfo<MultiSkelet_TargetObject_timed>& t) {
    t.Field("Target", &MultiSkelet_TargetObject_timed::Target);
    t.Field("Multiskelet", &MultiSkelet_TargetObject_timed::Multiskelet);
    t.Field("StartDelay", &MultiSkelet_TargetObject_timed::StartDelay);
    t.Field("Cooldown", &MultiSkelet_TargetObject_timed::Cooldown);
}

void MultiSkelet_TargetObject_timed::OnUpdate() {
    _cd -= eng::Time::deltaTime();
    if (!(_cd < 0)) return;
    // The overshoot is dropped, so periods round up to whole frames: Cooldown 0.5 with 0.2 s
    // frames fires every 0.6 s.
    _cd = Cooldown;
    if (MultiSkeletalController* character = Multiskelet.get()) character->LookObject = Target;
}
