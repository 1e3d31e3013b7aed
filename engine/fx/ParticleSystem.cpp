/*
 * Emits particles, ages and moves them, collides them with the world and reports the hits. Play
 * seeds the generator and resets the clock; Simulate then does one step at a time: emission,
 * movement, hit messages and, once emission has ended and no particle is left, the stop action.
 * Timed emission and Emit both go through Spawn, which applies the particle limit. Hit records
 * stay readable until the next Simulate clears them.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ParticleSimulation.h"
#include "engine/scene/ComponentEvents.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Transform.h"

namespace eng {

// Copies the settings only: live particles, clock, playing state and hit records stay with the
// original. A new setting must be added to this list by hand, or copies will lose it.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      duration(o.duration),
      looping(o.looping),
      playOnCreate(o.playOnCreate),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      simulationSpace(o.simulationSpace),
      stopAction(o.stopAction),
      maxParticles(o.maxParticles),
      randomSeed(o.randomSeed),
      emission(o.emission),
      shape(o.shape),
      collision(o.collision),
      homing(o.homing),
      sizeOverLifetime(o.sizeOverLifetime),
      colorOverLifetime(o.colorOverLifetime),
      material(o.material) {}

// Leaves the enabled list, from which ParticleSimulation takes its raw pointers each step.
ParticleSystem::~ParticleSystem() {
    EnabledList<ParticleSystem>::Remove(listed_);
}

void ParticleSystem::OnCreate() {
    // The stepping system comes with the first particle system of an engine.
    ParticleSimulation::Install(Engine::Current());
    if (playOnCreate) Play();
}

// Does nothing while already playing. Particles left from an earlier run stay alive, as only the
// emission state is reset.
void ParticleSystem::Play() {
    if (playing_) return;
    rng_.Seed(randomSeed != 0 ? randomSeed : Random::Global().NextU32());
    playing_ = true;
    // Arms the stop action, which Simulate performs once and then disarms.
    played_ = true;
    time_ = 0;
    rateAccumulator_ = 0;
    burstCycles_.assign(emission.bursts.size(), 0);
}

// Ends emission only; without the flag, live particles finish their lives. The stop action is left
// to the next Simulate that finds no particles.
void ParticleSystem::Stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

// Works without Play, but does not arm the stop action.
void ParticleSystem::Emit(int count) {
    Spawn(count);
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return static_cast<int>(out.size());
}

void ParticleSystem::SetParticles(const std::vector<Particle>& in) {
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // size.
    size_t n = std::min(in.size(), static_cast<size_t>(std::max(maxParticles, 0)));
    particles_.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSimulationSpace::World ? p.position
                                                             : transform().TransformPoint(p.position);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.curve.Evaluate(p.normalizedAge())
                                    : p.startSize;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.startColor;
    return p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, p.normalizedAge());
}

int ParticleSystem::GetCollisionEvents(const SceneObject& other,
                                       std::vector<ParticleCollisionEvent>& out) const {
    out.clear();
    for (const Hit& h : hits_)
        if (h.other == &other) out.push_back(h.event);
    return static_cast<int>(out.size());
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0) return;
    const Transform& t = transform();
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    const Quat shapeRot = Quat::Euler(shape.rotation);
    // With a limit of 100 and 95 alive, a count of 10 adds only 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 pos, dir = Vec3::forward();
        switch (shape.type) {
            case ParticleShapeType::Point:
                break;
            case ParticleShapeType::Sphere: {
                Vec3 s = shape.fromShell ? rng_.OnUnitSphere() : rng_.InsideUnitSphere();
                pos = s * shape.radius;
                dir = s.sqrMagnitude() > 1e-12f ? s.normalized() : rng_.OnUnitSphere();
                break;
            }
            case ParticleShapeType::Cone: {
                Vec2 c = rng_.InsideUnitCircle();
                float fraction = c.magnitude();
                pos = Vec3{c.x, c.y, 0} * shape.radius;
                // The lean grows with distance from the disc's centre: with an angle of 25
                // degrees, a particle halfway out leans 12.5.
                float a = shape.angle * fraction * kDeg2Rad;
                Vec2 out = fraction > 1e-6f ? c / fraction : Vec2{};
                dir = Vec3{out.x * std::sin(a), out.y * std::sin(a), std::cos(a)};
                break;
            }
        }
        pos = shape.offset + shapeRot * pos;
        dir = shapeRot * dir;
        Particle p;
        float speed = startSpeed.Draw(rng_);
        // World-space particles take the transform once, at birth, so moving the object later
        // leaves them behind.
        if (world) {
            p.position = t.TransformPoint(pos);
            p.velocity = t.TransformDirection(dir) * speed;
        } else {
            p.position = pos;
            p.velocity = dir * speed;
        }
        p.startLifetime = startLifetime.Draw(rng_);
        p.remainingLifetime = p.startLifetime;
        p.startSize = startSize.Draw(rng_);
        p.startColor = startColor.Draw(rng_);
        p.randomSeed = rng_.NextU32();
        particles_.push_back(p);
    }
}

void ParticleSystem::FireBursts() {
    // The burst list may have changed since Play; resizing keeps the counts of the entries that
    // remain.
    if (burstCycles_.size() != emission.bursts.size()) burstCycles_.resize(emission.bursts.size(), 0);
    for (size_t i = 0; i < emission.bursts.size(); ++i) {
        const ParticleBurst& b = emission.bursts[i];
        int& fired = burstCycles_[i];
        const bool endless = b.cycleCount <= 0;
        const bool spaced = std::isfinite(b.repeatInterval) && b.repeatInterval > 0.0f;
        while (true) {
            if (!endless && fired >= b.cycleCount) break;
            // Without spacing every cycle is due at the same moment, so an endless burst would
            // never leave this loop.
            if (endless && !spaced && fired >= 1) break;
            float at = b.time + (spaced ? static_cast<float>(fired) * b.repeatInterval : 0.0f);
            // Cycles missed since the last step are caught up here. With time 0.5, interval 0.25,
            // three cycles and duration 1, the cycles at 0.5 and 0.75 fire, but the one at 1.0
            // does not.
            if (at > time_ || at >= duration) break;
            // Counted before the chance is drawn, so a cycle that fails is used up and not retried
            // next step.
            ++fired;
            if (b.probability < 1.0f && rng_.Value() >= b.probability) continue;
            int lo = std::min(b.minCount, b.maxCount), hi = std::max(b.minCount, b.maxCount);
            Spawn(lo == hi ? lo : rng_.Range(lo, hi + 1));
        }
    }
}

void ParticleSystem::RunEmission(float dt) {
    time_ += dt;
    // Bursts fire before the clock wraps, so those due late in a loop are not lost. One step may
    // span several loops: with duration 0.5, a time of 1.25 goes to 0.75 and then 0.25.
    while (true) {
        if (emission.enabled) FireBursts();
        if (time_ < duration) break;
        if (!looping || duration <= 0.0f) {
            playing_ = false;
            break;
        }
        // A new loop: the bursts start over.
        time_ -= duration;
        std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
    }
    if (emission.enabled && emission.rateOverTime > 0.0f) {
        // Accumulated in double with a little slack, so that 10 per second over 0.02 s steps
        // gives exactly 10 a second rather than losing one to rounding now and then.
        rateAccumulator_ += static_cast<double>(emission.rateOverTime) * static_cast<double>(dt);
        int n = static_cast<int>(std::floor(rateAccumulator_ + 1e-6));
        // At 0.2 per step the fifth step reaches 1 and spawns one. The remainder may fall slightly
        // below zero, so the slack does not add up over time.
        rateAccumulator_ -= static_cast<double>(n);
        Spawn(n);
    } else {
        rateAccumulator_ = 0;
    }
}

void ParticleSystem::Move(float dt, const ParticleCollisionQuery* query) {
    const Transform& t = transform();
    const bool world = simulationSpace == ParticleSimulationSpace::World;
    // Calling an empty std::function throws, so the query itself is tested as well as the pointer.
    const bool colliding = collision.enabled && query && *query;
    Vec3 gravity = Vec3{0, -kGravity * gravityModifier, 0};
    if (!world) gravity = t.InverseTransformDirection(gravity);
    Transform* target = homing.enabled ? homing.target.get() : nullptr;
    Vec3 goal;
    if (target)
        goal = world ? target->position() + homing.targetOffset
                     : t.InverseTransformPoint(target->position() + homing.targetOffset);

    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        // Ageing comes first, so a particle that expires in this step neither moves nor hits
        // anything.
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += gravity * dt;
        if (target) {
            Vec3 want = (goal - p.position).normalized() * homing.maxSpeed;
            // Limits the change of velocity, not the speed: 40 units per second squared over 0.02
            // s allows a change of 0.8.
            p.velocity = Vec3::MoveTowards(p.velocity, want, homing.acceleration * dt);
        }
        Vec3 from = p.position;
        Vec3 to = from + p.velocity * dt;
        p.position = to;
        if (!colliding) continue;
        Vec3 wFrom = world ? from : t.TransformPoint(from);
        Vec3 wTo = world ? to : t.TransformPoint(to);
        ParticleHit hit;
        if (!(*query)(wFrom, wTo, collision.collidesWith, hit) || !hit.object) continue;
        Vec3 wVel = world ? p.velocity : t.TransformDirection(p.velocity);
        if (collision.sendCollisionMessages)
            hits_.push_back({hit.object, {hit.point, hit.normal, wVel, hit.collider}});
        // The loss is a share of the start lifetime: with 2 s and 0.25, each hit costs 0.5 s.
        p.remainingLifetime -= p.startLifetime * collision.lifetimeLoss;
        Vec3 n = world ? hit.normal : t.InverseTransformDirection(hit.normal);
        Vec3 at = world ? hit.point : t.InverseTransformPoint(hit.point);
        // Placed just off the surface so that the next cast does not start on it; the rest of this
        // step's movement is dropped.
        p.position = at + n * 1e-3f;
        p.velocity = Vec3::Reflect(p.velocity, n) * collision.bounce;
        bool known = false;
        // Lists an object once per step, however many particles strike it.
        for (const Handle<SceneObject>& h : hitObjects_) known = known || h.get() == hit.object;
        if (!known) hitObjects_.emplace_back(hit.object);
    }
    // Removed after the loop, since erasing inside it would invalidate the iteration. The
    // survivors keep their order.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0.0f; }),
                     particles_.end());
}

void ParticleSystem::Deliver() {
    // Listeners may destroy objects or this system's object; ComponentEvents checks the target and
    // the handles tell which hit objects are still there.
    for (size_t i = 0; i < hitObjects_.size(); ++i) {
        SceneObject* other = hitObjects_[i].get();
        if (!other || other->isBeingDestroyed()) continue;
        // The listener can read the single hits through GetCollisionEvents during this call.
        ComponentEvents::ParticleCollision(object(), *other);
    }
}

void ParticleSystem::Simulate(float dt, const ParticleCollisionQuery* query) {
    hits_.clear();
    hitObjects_.clear();
    // Particles emitted here are already in the list when Move runs, so they age and travel a full
    // dt in the same step.
    if (playing_) RunEmission(dt);
    Move(dt, query);
    if (!hitObjects_.empty()) Deliver();
    // Tested after Deliver, so a listener that calls Play again keeps the system running.
    if (!playing_ && particles_.empty() && played_ && !isBeingDestroyed()) {
        played_ = false;
        switch (stopAction) {
            case ParticleStopAction::None:
                break;
            case ParticleStopAction::Disable:
                object().SetActive(false);
                break;
            case ParticleStopAction::Destroy:
                Engine::Current().Destroy(&object());
                break;
        }
    }
}

}  // namespace eng
