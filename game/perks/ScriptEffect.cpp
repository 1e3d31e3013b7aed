/*
 * Registers the virtual Stop with reflection as a callable method.
 */
#include "game/perks/ScriptEffect.h"

#include "engine/reflect/TypeRegistry.h"

void ScriptEffect::Describe(eng::TypeInfo<ScriptEffect>& t) {
    t.Method("Stop", &ScriptEffect::Stop);
}
