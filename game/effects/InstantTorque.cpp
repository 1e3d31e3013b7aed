/*
 * Looks up the body, draws three random components and applies them as one velocity change.
 */
#include "game/effects/InstantTorque.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

void InstantTorque::OnFirstFrame() {
    rb = GetComponent<eng::RigidBody>();
    eng::RigidBody* body = rb.get();
    // Returning before the draws uses up no random numbers and leaves rotation untouched.
    if (body == nullptr) return;
    const float x = eng::Random::Range(-rotationSpeed, rotationSpeed);
    const float y = eng::Random::Range(-rotationSpeed, rotationSpeed);
    const float z = eng::Random::Range(-rotationSpeed, rotationSpeed);
    rotation = {x, y, z};
    body->AddRelativeTorque(rotation, eng::ForceMode::VelocityChange);
}

void InstantTorque::Describe(eng::TypeInfo<InstantTorque>& t) {
    t.Field("rotationSpeed", &InstantTorque::rotationSpeed);
}
