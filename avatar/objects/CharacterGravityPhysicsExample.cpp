/*
 * Two activities share the force handle: a sequence started on the first frame writes a new
 * direction into the force, then waits, and the per-frame update reads that force and rolls the
 * body's up axis after it.
 */
#include "avatar/objects/CharacterGravityPhysicsExample.h"

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"

void CharacterGravityPhysicsExample::Describe(eng::TypeInfo<CharacterGravityPhysicsExample>& t) {
    using G = CharacterGravityPhysicsExample;
    t.Field("GUpdatePeriod", &G::GUpdatePeriod);
    t.Field("force", &G::force);
    t.Field("SlerpPower", &G::SlerpPower);
    t.Field("GDirections", &G::GDirections);
    t.Property("IgnoreGravity", &G::IgnoreGravity);
}

bool CharacterGravityPhysicsExample::IgnoreGravity() const {
    const eng::ConstantForce* f = force.get();
    // A missing force counts as ignored too, which lets OnUpdate dereference the handle after this
    // test. The 0.1 limit also keeps a zero vector, such as the first default direction, out of
    // normalized().
    return !f || f->force.magnitude() < 0.1f;
}

void CharacterGravityPhysicsExample::OnFirstFrame() {
    force = GetComponent<eng::ConstantForce>();
    StartSequence(ChangeGravity());
}

eng::Sequence CharacterGravityPhysicsExample::ChangeGravity() {
    for (;;) {
        eng::ConstantForce* f = force.get();
        if (f && !GDirections.empty())
            f->force =
                GDirections[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(GDirections.size())))];
        // A zero or negative period waits a frame, so the loop never spins within one.
        if (GUpdatePeriod > 0)
            co_await eng::Wait::Seconds(GUpdatePeriod);
        else
            co_await eng::Wait::NextFrame();
    }
}

void CharacterGravityPhysicsExample::OnUpdate() {
    if (IgnoreGravity()) return;
    eng::Transform& t = transform();
    const eng::Vec3 up = t.up();
    // SlerpPower is a fraction per frame, not per second: at 0.3, an angle of 90 degrees shrinks
    // to 63, then 44.1, so the turn is quicker at a higher frame rate.
    const eng::Vec3 next = eng::Vec3::Slerp(up, -force->force.normalized(), SlerpPower).normalized();
    // Multiplying on the left applies the small turn in world space on top of the present
    // rotation, so the body tilts without being given a new heading.
    t.setRotation(eng::Quat::FromToRotation(up, next) * t.rotation());
}
