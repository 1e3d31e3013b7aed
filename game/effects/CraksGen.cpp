/*
 * Turns a few random draws into placed cracks. OnFirstFrame handles the template picks, while
 * Scatter, static and free of component state, makes the position and facing, so another generator
 * can reuse it.
 */
#include "game/effects/CraksGen.h"

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"

void CraksGen::Scatter(const eng::Vec3& center, float radius, eng::Vec3& at, eng::Vec3& facing) {
    const float x = eng::Random::Range(-1.0f, 1.0f);
    const float z = eng::Random::Range(-1.0f, 1.0f);
    // Only the angle of the drawn point survives normalizing; the distance comes from r alone.
    // With radius 4, about half the points fall within 2 of the center, though that is a quarter
    // of the area.
    const eng::Vec3 direction = eng::Vec3(x, 0, z).normalized();
    const float r = eng::Random::Range(0.0f, radius);
    at = center + direction * r;
    const float fx = eng::Random::Range(-1.0f, 1.0f);
    const float fz = eng::Random::Range(-1.0f, 1.0f);
    facing = eng::Vec3(fx, 0, fz).normalized();
}

void CraksGen::OnFirstFrame() {
    if (CraksPrefabs.empty()) return;
    const int n = static_cast<int>(CraksPrefabs.size());
    eng::Engine& engine = eng::Engine::Current();
    for (int i = 0; i < Count; ++i) {
        const eng::TemplateRef& a = CraksPrefabs[static_cast<size_t>(eng::Random::Range(0, n))];
        // The two picks are independent, so both may land on the same template.
        const eng::TemplateRef& b = CraksPrefabs[static_cast<size_t>(eng::Random::Range(0, n))];
        eng::Vec3 at, facing;
        Scatter(StartPos, Radius, at, facing);
        if (a) engine.Instantiate(*a, at, eng::Quat::LookRotation(facing, eng::Vec3::up()));
        if (b) engine.Instantiate(*b, at, eng::Quat::LookRotation(-facing, eng::Vec3::up()));
    }
}

void CraksGen::Describe(eng::TypeInfo<CraksGen>& t) {
    t.Field("CraksPrefabs", &CraksGen::CraksPrefabs);
    t.Field("StartPos", &CraksGen::StartPos);
    t.Field("Radius", &CraksGen::Radius);
    t.Field("Count", &CraksGen::Count);
}
