/*
 * Destroys the whole object on contact, not just this component.
 */
#include "game/crowdtest/Projectile.h"

#include "engine/scene/Engine.h"

void Projectile::OnCollisionEnter2D(const eng::Collision2D&) {
    eng::Engine::Current().Destroy(&object());
}
