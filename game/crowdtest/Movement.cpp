/*
 * Adds velocity times frame time to the position each frame, so the distance covered does not
 * depend on the frame rate.
 */
#include "game/crowdtest/Movement.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void Movement::Describe(eng::TypeInfo<Movement>& t) {
    t.Field("movementVector", &Movement::movementVector);
}

void Movement::OnUpdate() {
    transform().setPosition(transform().position() + movementVector * eng::Time::deltaTime());
}
