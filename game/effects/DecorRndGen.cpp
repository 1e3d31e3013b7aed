/*
 * Picks a template, draws a place for it through CraksGen::Scatter and instantiates it there, once
 * per step of the loop.
 */
#include "game/effects/DecorRndGen.h"

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "game/effects/CraksGen.h"

void DecorRndGen::OnFirstFrame() {
    if (CraksPrefabs.empty()) return;
    const int n = static_cast<int>(CraksPrefabs.size());
    for (int i = 0; i < Count; ++i) {
        const eng::TemplateRef& pick = CraksPrefabs[static_cast<size_t>(eng::Random::Range(0, n))];
        eng::Vec3 at, facing;
        CraksGen::Scatter(StartPos, Radius, at, facing);
        // A null entry leaves this step without an object; its random numbers are already drawn,
        // and no replacement is picked.
        if (pick)
            eng::Engine::Current().Instantiate(*pick, at, eng::Quat::LookRotation(facing, eng::Vec3::up()));
    }
}

void DecorRndGen::Describe(eng::TypeInfo<DecorRndGen>& t) {
    t.Field("CraksPrefabs", &DecorRndGen::CraksPrefabs);
    t.Field("StartPos", &DecorRndGen::StartPos);
    t.Field("Radius", &DecorRndGen::Radius);
    t.Field("Count", &DecorRndGen::Count);
}
