/*
 * Creates agents from a template at random spots around StartPos. The first frame and Spawn both
 * loop over SpawnOne, which SimplestAI also calls when an agent's lifetime ends.
 */
#include "game/crowdtest/Spawner.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/crowdtest/SimplestAI.h"

void Spawner::Describe(eng::TypeInfo<Spawner>& t) {
    t.Field("Prefab", &Spawner::Prefab);
    t.Field("StartPos", &Spawner::StartPos);
    t.Field("Radius", &Spawner::Radius, eng::Rule().AtLeast(0));
    t.Field("ThreeDe", &Spawner::ThreeDe);
    t.Field("InitialAgents", &Spawner::InitialAgents, eng::Rule().AtLeast(0));
    t.Field("Target", &Spawner::Target);
    t.Method("Spawn", &Spawner::Spawn);
    t.Method("SpawnOne", &Spawner::SpawnOne);
}

void Spawner::OnFirstFrame() {
    for (int i = 0; i < InitialAgents; ++i) SpawnOne();
}

void Spawner::Spawn() {
    for (int i = 0; i < 10; ++i) SpawnOne();
}

void Spawner::SpawnOne() {
    if (!Prefab) {
        // Warns once per spawner, as SpawnOne may be called many times with no template.
        if (!reportedEmpty_) {
            reportedEmpty_ = true;
            eng::Log::Warning("Spawner '" + object().name() + "': no Prefab, nothing is spawned");
        }
        return;
    }
    const float u1 = eng::Random::Range(-1.0f, 1.0f);
    const float u2 = eng::Random::Range(-1.0f, 1.0f);
    eng::Vec3 v = ThreeDe ? eng::Vec3{u1, 0, u2} : eng::Vec3{u1, u2, 0};
    // The distance is uniform along the radius, not over the area, so agents gather toward the
    // middle: with Radius 10 about half land within 5, a quarter of the disc.
    v = v.normalized() * eng::Random::Range(0.0f, Radius);
    eng::SceneObject* agent =
        eng::Engine::Current().Instantiate(*Prefab, StartPos + v, Prefab->root().transform().localRotation());
    if (agent == nullptr || !Target) return;
    // A target the agent already has is kept. An agent left without one looks for the run's player
    // on its first frame.
    if (SimplestAI* ai = agent->GetComponent<SimplestAI>(); ai != nullptr && !ai->Target) ai->Target = Target;
}
