/*
 * Adds a step along the current forward direction to the position on each physics step, so turning
 * the object bends its path.
 */
#include "game/weapons/ProjectilePropogator.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void ProjectilePropogator::Describe(eng::TypeInfo<ProjectilePropogator>& t) {
    t.Field("Speed", &ProjectilePropogator::Speed);
}

void ProjectilePropogator::OnPhysicsStep() {
    // Inside a physics step deltaTime() is the step's length.
    eng::Transform& t = transform();
    // Speed 20 with a 0.02 second step moves it 0.4 units.
    t.setPosition(t.position() + t.forward() * (Speed * eng::Time::deltaTime()));
}
