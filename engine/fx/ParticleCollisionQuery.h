// How particle systems ask the world about colliders: a segment cast against world colliders on a
// set of layers, giving the nearest hit. The physics layer supplies the real query once it exists;
// tests give a fake. Only objects that carry physics colliders are reported.
#pragma once

#include <functional>

#include "engine/core/Vec3.h"
#include "engine/scene/SceneObject.h"

namespace eng {

class Collider;

struct ParticleHit {
    SceneObject* object = nullptr;  // the object the hit collider belongs to (must be set)
    Collider* collider = nullptr;   // the collider itself, when the query knows it
    Vec3 point;                     // world space
    Vec3 normal;                    // world space, unit length, facing the particle
    float fraction = 0;             // where along the segment, 0..1
};

// Casts the world-space segment from -> to against colliders on `layers`; on a hit fills `hit` with
// the nearest one and returns true.
using ParticleCollisionQuery =
    std::function<bool(const Vec3& from, const Vec3& to, LayerMask layers, ParticleHit& hit)>;

// One particle's hit in one step, as read back by the system's object.
struct ParticleCollisionEvent {
    Vec3 intersection;             // world space
    Vec3 normal;                   // world space
    Vec3 velocity;                 // the particle's world velocity when it hit
    Collider* collider = nullptr;  // valid during the step that reported it
};

}  // namespace eng
