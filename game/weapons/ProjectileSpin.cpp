/*
 * Adds a small turn to the local rotation each frame, scaled by the frame time.
 */
#include "game/weapons/ProjectileSpin.h"

#include "engine/core/Quat.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void ProjectileSpin::Describe(eng::TypeInfo<ProjectileSpin>& t) {
    t.Field("DegreesPerSecond", &ProjectileSpin::DegreesPerSecond);
}

void ProjectileSpin::OnUpdate() {
    eng::Transform& t = transform();
    // At 90 degrees a second, a 0.02 second frame adds 1.8 degrees.
    t.setLocalRotation(t.localRotation() * eng::Quat::Euler(0, DegreesPerSecond * eng::Time::deltaTime(), 0));
}
