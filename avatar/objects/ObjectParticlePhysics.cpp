/*
 * Turns particle hits into the base sensor's enter event: each collision callback fetches its hits
 * into one reused list and invokes the event directly for those with a collider, without going
 * through the base class's tracking.
 */
#include "avatar/objects/ObjectParticlePhysics.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"

void ObjectParticlePhysics::Describe(eng::TypeInfo<ObjectParticlePhysics>& t) {
    t.Base<ObjectCollisionPhysics>();
    t.Field("particle", &ObjectParticlePhysics::particle);
}

void ObjectParticlePhysics::OnFirstFrame() {
    particle = GetComponent<eng::ParticleSystem>();
    // This is a starting capacity, not a limit on the hits handled.
    collisionEvents.reserve(16);
}

void ObjectParticlePhysics::OnParticleCollision(eng::SceneObject& other) {
    eng::ParticleSystem* system = particle.get();
    if (!system) return;
    system->GetCollisionEvents(other, collisionEvents);
    for (const eng::ParticleCollisionEvent& e : collisionEvents) {
        if (!e.collider) continue;
        CollisionData record;
        record.OtherCollider = e.collider;
        record.Point = e.intersection;
        OnCollisionEnterEvent.Invoke(record);
    }
}
