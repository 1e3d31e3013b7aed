// The particle collision query backed by the 3D physics world: a ray along the particle's step
// against solid colliders (triggers ignored) on the system's collision layers.
#pragma once

#include "engine/fx/ParticleCollisionQuery.h"

namespace eng {

ParticleCollisionQuery PhysicsParticleQuery();

}  // namespace eng
