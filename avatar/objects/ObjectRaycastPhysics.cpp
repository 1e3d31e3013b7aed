/*
 * Runs one cast per physics step and turns its result into enter and exit calls. Cast fills hit,
 * OnPhysicsStep compares it with the tracked record in Collisions, and PlaceHitShot then moves the
 * marker from the same hit. LastPosition links one step to the next, so it is moved on only after
 * Cast has read it.
 */
#include "avatar/objects/ObjectRaycastPhysics.h"

#include "engine/core/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"

void Describe(eng::EnumInfo<CastMode>& e) {
    e.Value("Default", CastMode::Default).Value("TrackDeltaPosition", CastMode::TrackDeltaPosition);
}
void Describe(eng::EnumInfo<HitDirectionMode>& e) {
    e.Value("SameAsTransform", HitDirectionMode::SameAsTransform)
        .Value("AlongsideNormal", HitDirectionMode::AlongsideNormal)
        .Value("Reflect", HitDirectionMode::Reflect);
}

void ObjectRaycastPhysics::Describe(eng::TypeInfo<ObjectRaycastPhysics>& t) {
    using R = ObjectRaycastPhysics;
    t.Base<ObjectCollisionPhysics>();
    t.Field("Mask", &R::Mask);
    t.Field("TriggerOption", &R::TriggerOption);
    t.Field("Thickness", &R::Thickness);
    t.Field("MaxDistance", &R::MaxDistance);
    t.Field("Mode", &R::Mode);
    t.Field("HitShot", &R::HitShot);
    t.Field("DirectionMode", &R::DirectionMode);
    t.Field("LastPosition", &R::LastPosition);
    t.Field("hit", &R::hit);
    t.Property("Distance", &R::Distance);
}

// Leaves out hit, so a copy starts without a cast result of its own.
ObjectRaycastPhysics::ObjectRaycastPhysics(const ObjectRaycastPhysics& other)
    : ObjectCollisionPhysics(other),
      Mask(other.Mask),
      TriggerOption(other.TriggerOption),
      Thickness(other.Thickness),
      MaxDistance(other.MaxDistance),
      Mode(other.Mode),
      HitShot(other.HitShot),
      DirectionMode(other.DirectionMode),
      LastPosition(other.LastPosition) {}

void ObjectRaycastPhysics::OnEnable() {
    LastPosition = transform().position();
}

void ObjectRaycastPhysics::OnDisable() {
    if (eng::SceneObject* shot = HitShot.get(); shot && shot->activeSelf()) shot->SetActive(false);
    // Emptied before the exit calls, so a listener that reads Distance during them gets
    // MaxDistance.
    hit = CollisionData{};
    if (!isBeingDestroyed()) ExitAll();
    Collisions.clear();
}

void ObjectRaycastPhysics::Cast() {
    // Starting from an empty result makes each early return below count as no hit.
    hit = CollisionData{};
    const eng::Vec3 at = transform().position();
    eng::Vec3 origin = at;
    eng::Vec3 direction = transform().forward();
    float length = MaxDistance;
    if (Mode == CastMode::TrackDeltaPosition) {
        const eng::Vec3 moved = at - LastPosition;
        length = moved.magnitude();
        // This test also guards the division by length below.
        if (length <= eng::kEpsilon) return;  // standing still: nothing is hit
        // The cast sweeps the path already travelled, so a collider lying between two steps is not
        // skipped: a move from x 0 to x 3 gives origin x 0, direction +x and length 3.
        origin = LastPosition;
        direction = moved / length;
    }
    // Written as a negation so that a NaN length is rejected along with zero and negative ones.
    if (!(length > 0)) return;
    eng::PhysicsWorld& world = eng::PhysicsWorld::Get();
    const eng::Ray ray(origin, direction);
    std::optional<eng::RaycastHit> h = Thickness > 0
                                           ? world.SphereCast(ray, Thickness, length, Mask, TriggerOption)
                                           : world.Raycast(ray, length, Mask, TriggerOption);
    if (!h || !h->collider) return;
    hit.OtherCollider = h->collider;
    hit.Point = h->point;
    hit.Normal = h->normal;
    hit.Distance = h->distance;
}

void ObjectRaycastPhysics::OnPhysicsStep() {
    Cast();
    eng::Collider* target = hit.OtherCollider.get();
    if (CollisionData* known = target ? Find(target) : nullptr) {
        *known = hit;
    } else {
        if (!Collisions.empty()) ExitAt(0);
        // An exit listener may have disabled this sensor, and entering after that would record a
        // touch on a disabled sensor.
        if (target && isActiveAndEnabled()) {
            const CollisionData found = hit;
            Enter(*target, [&](CollisionData& r) { r = found; });
        }
    }
    // Read after the callbacks, so a move made by a listener is not part of the next step's sweep.
    LastPosition = transform().position();
    PlaceHitShot();
}

void ObjectRaycastPhysics::PlaceHitShot() {
    eng::SceneObject* shot = HitShot.get();
    if (!shot) return;
    // Listeners have already run by now; if one disabled the sensor, hit is empty and the marker
    // stays hidden.
    if (!hit.OtherCollider) {
        if (shot->activeSelf()) shot->SetActive(false);
        return;
    }
    if (!shot->activeSelf()) shot->SetActive(true);
    const eng::Vec3 forward = transform().forward();
    eng::Vec3 facing = forward;
    if (DirectionMode == HitDirectionMode::AlongsideNormal) facing = hit.Normal;
    // A forward of (0.6, -0.8, 0) onto a floor with normal (0, 1, 0) faces (0.6, 0.8, 0). The
    // sensor's forward is used even when the cast followed its movement.
    if (DirectionMode == HitDirectionMode::Reflect) facing = eng::Vec3::Reflect(forward, hit.Normal);
    shot->transform().SetPositionAndRotation(hit.Point, eng::Quat::LookRotation(facing, eng::Vec3::up()));
}
