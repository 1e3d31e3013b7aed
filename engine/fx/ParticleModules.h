// The parts of a particle system's designer data (emission, shape, collision, homing, changes over
// a particle's life) and the live particle record. Plain data; ParticleSystem.h says how it is used.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FloatCurve.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/Vec3.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace eng {

// A value drawn uniformly between min and max for each particle (a constant when they are equal).
struct FloatRange {
    float min = 0, max = 0;

    FloatRange() = default;
    FloatRange(float constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    void setConstant(float v) { min = max = v; }
    bool isConstant() const { return min == max; }
    float Draw(RandomSource& rng) const { return isConstant() ? min : rng.Range(min, max); }
};

// A colour drawn between two colours (linearly, one random mix for all channels).
struct ColorRange {
    Color min = Color::white(), max = Color::white();

    ColorRange() = default;
    ColorRange(Color constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
    ColorRange(Color a, Color b) : min(a), max(b) {}
    Color Draw(RandomSource& rng) const { return min == max ? min : Color::Lerp(min, max, rng.Value()); }
};

// A burst: `count` particles at `time` seconds into each loop of the system, repeated cycleCount
// times every repeatInterval seconds (a cycle count of 0 or less repeats for the whole loop).
// Cycles at or after the system's duration do not fire. An interval that is not a positive finite
// number fires every cycle of a finite count at once, and an endless burst once.
struct ParticleBurst {
    float time = 0;
    int minCount = 30;
    int maxCount = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    float probability = 1.0f;  // chance that a cycle fires

    void setCount(int n) { minCount = maxCount = n; }
};

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Point,   // from the shape's origin along its forward axis
    Sphere,  // from inside (or the surface of) a sphere, outward from its centre
    Cone     // from a disc of `radius` facing forward, spreading up to `angle` degrees from the axis
};

struct ShapeModule {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
    bool fromShell = false;  // sphere: emit from the surface only
    Vec3 offset;             // in the system's local space
    Vec3 rotation;           // Euler degrees, turning the shape's forward axis
};

// Particles against world colliders, through the query the particle simulation is given
// (ParticleCollisionQuery.h). A particle loses lifetimeLoss of its start lifetime per hit (1: it
// dies) and bounces off with `bounce` of its speed.
struct CollisionModule {
    bool enabled = false;
    LayerMask collidesWith = LayerMask::All();
    float bounce = 0.0f;
    float lifetimeLoss = 1.0f;
    bool sendCollisionMessages = true;
};

// Steers live particles toward a target transform: each step their velocity turns toward the
// target at up to `acceleration` units per second squared, with speeds capped at maxSpeed.
struct HomingModule {
    bool enabled = false;
    Handle<Transform> target;
    Vec3 targetOffset;  // in world space, e.g. up to a character's chest
    float acceleration = 40.0f;
    float maxSpeed = 12.0f;
};

// Multiplies the start size by a curve over the particle's normalised age (0 at birth, 1 at death).
struct SizeOverLifetime {
    bool enabled = false;
    FloatCurve curve = FloatCurve::Linear(0, 1, 1, 0);
};

// Multiplies the start colour by a colour running from `start` to `end` over the particle's life.
struct ColorOverLifetime {
    bool enabled = false;
    Color start = Color::white();
    Color end = Color{1, 1, 1, 0};
};

// One live particle. Positions and velocities are in the system's simulation space (world space,
// or the system's local space).
struct Particle {
    Vec3 position;
    Vec3 velocity;
    float startLifetime = 1;
    float remainingLifetime = 1;  // the particle dies when it reaches 0
    float startSize = 1;
    Color startColor = Color::white();
    uint32_t randomSeed = 0;

    float normalizedAge() const {
        return startLifetime > 0 ? Clamp01(1.0f - remainingLifetime / startLifetime) : 1.0f;
    }
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopAction { None, Disable, Destroy };

}  // namespace eng
