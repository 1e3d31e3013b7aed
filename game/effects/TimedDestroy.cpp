/*
 * Hands the object and its delay to the engine once; no countdown is kept here.
 */
#include "game/effects/TimedDestroy.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void TimedDestroy::Describe(eng::TypeInfo<TimedDestroy>& info) {
    info.Field("t", &TimedDestroy::t);
}

void TimedDestroy::OnFirstFrame() {
    eng::Engine::Current().Destroy(object(), t);
}
