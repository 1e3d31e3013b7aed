/*
 * Wraps one Bullet rigid body behind settings, velocities, forces and moves. Settings live in
 * fields, so they can be changed with no body built: light ones are patched into the Bullet body
 * by ApplySettings, while others go through Changed, which queues the body for the world's next
 * flush. Calls that need the live body go through Built, which flushes first if this body is
 * queued. Without a body, velocities and sleep requests are remembered, poses go to the transform
 * and forces are dropped. Bullet's frame sits at the centre of mass, so position code converts to
 * and from the object's origin.
 */
#include "engine/physics/RigidBody.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace eng {

namespace {
// The cast is unchecked, so co must really be a btRigidBody; a null object gives null.
btRigidBody* AsBody(PhysicsObject* o) {
    return o ? static_cast<btRigidBody*>(o->co) : nullptr;
}
}  // namespace

// Copies settings only. The Bullet object, queued state, pending velocities and sleep request are
// not taken over, so two components never share one body.
RigidBody::RigidBody(const RigidBody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      detectCollisions_(o.detectCollisions_),
      ignoreStatic_(o.ignoreStatic_),
      constraints_(o.constraints_),
      ccd_(o.ccd_),
      centerOfMass_(o.centerOfMass_) {}

// CurrentWorldImpl creates nothing, so a component that outlives the world does not bring a new
// one into being here.
RigidBody::~RigidBody() {
    if (object_)
        if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->RemoveBody(*this, false);
}

// Returns null when there is no body, so callers must check. Even the const getters can trigger a
// flush of all pending structure through this.
btRigidBody* RigidBody::Built() const {
    if (queued_)
        if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->Flush();
    return AsBody(object_);
}

// Uses object_ as it is, without flushing. With no body yet, the setters have only changed their
// fields.
void RigidBody::ApplySettings() {
    btRigidBody* rb = AsBody(object_);
    if (!rb) return;
    PhysicsObject& o = *object_;
    o.kind = isKinematic_ ? PhysicsObject::kKinematic : PhysicsObject::kDynamic;
    o.detect = detectCollisions_;
    o.ignoreStatic = ignoreStatic_;
    int flags = rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    // Bullet treats mass 0 as immovable. A kinematic body must also never fall asleep, and its old
    // dynamic velocities must not linger.
    if (isKinematic_) {
        rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(0.0f, btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        rb->getCollisionShape()->calculateLocalInertia(mass_, inertia);
        rb->setMassProps(mass_, inertia);
        // Bullet's plain setActivationState refuses to leave DISABLE_DEACTIVATION, so a body
        // turned dynamic again has to be forced back before it can sleep.
        if (rb->getActivationState() == DISABLE_DEACTIVATION) rb->forceActivationState(ACTIVE_TAG);
    }
    rb->updateInertiaTensor();
    // Bullet scales velocity by (1 - damping)^dt, so this conversion yields exp(-drag * dt). Drag
    // 1 becomes damping 0.632, and a 0.02 s step keeps about 98% of the speed. Negative drag
    // counts as 0.
    rb->setDamping(1.0f - std::exp(-std::max(0.0f, drag_)), 1.0f - std::exp(-std::max(0.0f, angularDrag_)));
    PhysicsWorld::Impl* world = CurrentWorldImpl();
    if (useGravity_ && world) {
        // The flag stops the Bullet world from overwriting this body's gravity with its own.
        // Bullet turns the acceleration into a force using the mass, so the mass is set first.
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(ToBt(world->owner.gravity()));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    // A frozen axis gets factor 0, which cancels forces and impulses along that world axis.
    auto axis = [&](uint8_t bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    rb->setLinearFactor(btVector3(axis(kFreezePositionX), axis(kFreezePositionY), axis(kFreezePositionZ)));
    rb->setAngularFactor(btVector3(axis(kFreezeRotationX), axis(kFreezeRotationY), axis(kFreezeRotationZ)));
    // A body that cannot turn has no gyroscopic torque worth computing every step.
    if ((constraints_ & kFreezeRotation) == kFreezeRotation)
        rb->setFlags(rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    else
        rb->setFlags(rb->getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (ccd_ == CollisionDetectionMode::Continuous) {
        btVector3 lo, hi;
        rb->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 e = (hi - lo) * 0.5f;
        // The smallest AABB half extent sets the scale: half extents 0.5, 1, 0.5 give r = 0.5, so
        // sweeping starts above 0.25 of motion per step with a sphere of radius 0.4. The 0.01
        // floor keeps flat shapes from reaching threshold 0, which switches sweeping off.
        float r = std::max(0.01f, std::min(e.x(), std::min(e.y(), e.z())));
        rb->setCcdMotionThreshold(r * 0.5f);
        rb->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        rb->setCcdMotionThreshold(0.0f);
    }
}

// An inactive body only keeps the new field value; OnEnable queues it later.
void RigidBody::Changed() {
    if (!isActiveAndEnabled()) return;
    PhysicsWorld::Get().impl_->QueueBody(*this);
}

void RigidBody::setMass(float m) {
    // Zero, negative and NaN masses all fail the comparison and become 1e-7, since mass 0 would
    // make the body static in Bullet.
    mass_ = m > 1e-7f ? m : 1e-7f;
    ApplySettings();
}
void RigidBody::setDrag(float d) {
    drag_ = d;
    ApplySettings();
}
void RigidBody::setAngularDrag(float d) {
    angularDrag_ = d;
    ApplySettings();
}
void RigidBody::setUseGravity(bool g) {
    useGravity_ = g;
    ApplySettings();
    // A sleeping body would otherwise hang in place after gravity is turned on.
    if (btRigidBody* rb = AsBody(object_)) rb->activate();
}
void RigidBody::setKinematic(bool k) {
    if (isKinematic_ == k) return;
    isKinematic_ = k;
    Changed();
}
void RigidBody::setConstraints(uint8_t c) {
    constraints_ = c;
    ApplySettings();
}
void RigidBody::setDetectCollisions(bool d) {
    if (detectCollisions_ == d) return;
    detectCollisions_ = d;
    Changed();
}
void RigidBody::setIgnoreStaticColliders(bool i) {
    if (ignoreStatic_ == i) return;
    ignoreStatic_ = i;
    Changed();
}
void RigidBody::setCollisionDetectionMode(CollisionDetectionMode m) {
    ccd_ = m;
    ApplySettings();
}
void RigidBody::setCenterOfMass(const Vec3& c) {
    centerOfMass_ = c;
    Changed();
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (btRigidBody* rb = Built()) return FromBt(rb->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass_);
}

Vec3 RigidBody::velocity() const {
    if (btRigidBody* rb = Built()) return FromBt(rb->getLinearVelocity());
    return pendingVelocity_;
}

void RigidBody::setVelocity(const Vec3& v) {
    if (btRigidBody* rb = Built()) {
        if (isKinematic_) return;
        rb->setLinearVelocity(ToBt(v));
        // Zero velocity does not wake a sleeping body, since it is already at rest.
        if (v != Vec3{}) rb->activate();
    } else {
        pendingVelocity_ = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* rb = Built()) return FromBt(rb->getAngularVelocity());
    return pendingAngularVelocity_;
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (btRigidBody* rb = Built()) {
        if (isKinematic_) return;
        rb->setAngularVelocity(ToBt(w));
        if (w != Vec3{}) rb->activate();
    } else {
        pendingAngularVelocity_ = w;
    }
}

// Adds the spin's share, angular velocity cross offset from the centre of mass: spin (0, 2, 0) at
// offset (3, 0, 0) adds (0, 0, -6).
Vec3 RigidBody::GetPointVelocity(const Vec3& p) const {
    if (btRigidBody* rb = Built())
        return FromBt(rb->getVelocityInLocalPoint(ToBt(p) - rb->getCenterOfMassPosition()));
    return pendingVelocity_;
}

void RigidBody::AddForce(const Vec3& f, ForceMode mode) {
    btRigidBody* rb = Built();
    if (!rb || isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division, so bodies of any mass speed up alike.
            rb->applyCentralForce(ToBt(f * mass_));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the linear factor, so it is applied here to keep frozen
            // axes still.
            rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(f) * rb->getLinearFactor());
            break;
    }
    rb->activate();
}

void RigidBody::AddRelativeForce(const Vec3& f, ForceMode mode) {
    AddForce(rotation() * f, mode);
}

void RigidBody::AddTorque(const Vec3& t, ForceMode mode) {
    btRigidBody* rb = Built();
    if (!rb || isKinematic_) return;
    btVector3 bt = ToBt(t);
    // Finds the torque that yields a wanted angular acceleration: into body axes, times inertia,
    // back to world. With inverse inertia 0.5, acceleration 3 needs torque 6. An axis with inverse
    // inertia 0 cannot turn and gets 0 instead of a division by zero.
    auto worldInertia = [&](const btVector3& v) {
        const btMatrix3x3& r = rb->getWorldTransform().getBasis();
        btVector3 local = r.transpose() * v;
        btVector3 inv = rb->getInvInertiaDiagLocal();
        auto inertia = [](float x) { return x != 0.0f ? 1.0f / x : 0.0f; };
        local = btVector3(local.x() * inertia(inv.x()), local.y() * inertia(inv.y()),
                          local.z() * inertia(inv.z()));
        return r * local;
    };
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(bt);
            break;
        case ForceMode::Acceleration:
            rb->applyTorque(worldInertia(bt));
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(bt);
            break;
        case ForceMode::VelocityChange:
            rb->setAngularVelocity(rb->getAngularVelocity() + bt * rb->getAngularFactor());
            break;
    }
    rb->activate();
}

void RigidBody::AddRelativeTorque(const Vec3& t, ForceMode mode) {
    AddTorque(rotation() * t, mode);
}

void RigidBody::AddForceAtPosition(const Vec3& f, const Vec3& point, ForceMode mode) {
    btRigidBody* rb = Built();
    if (!rb || isKinematic_) return;
    // Bullet expects the offset from the centre of mass in world axes, not a world point.
    btVector3 rel = ToBt(point) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(ToBt(f), rel);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(ToBt(f * mass_), rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(ToBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            rb->applyImpulse(ToBt(f * mass_), rel);
            break;
    }
    rb->activate();
}

void RigidBody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 com = worldCenterOfMass();
    // Only the direction uses the lowered centre; falloff uses the true position. With the body at
    // (3, 0, 0), the blast at the origin and modifier 4, the direction is (0.6, 0.8, 0). Radius 10
    // gives scale 0.7, so force 100 becomes 70.
    Vec3 centre = position - Vec3::up() * upwardsModifier;
    float dist = Vec3::Distance(com, position);
    if (radius > 0.0f && dist > radius) return;
    // A radius of 0 or less means unlimited reach without falloff.
    float scale = radius > 0.0f ? 1.0f - dist / radius : 1.0f;
    Vec3 dir = (com - centre).normalized();
    if (dir == Vec3{}) dir = Vec3::up();
    AddForce(dir * (force * scale), mode);
}

void RigidBody::MovePosition(const Vec3& p) {
    btRigidBody* rb = Built();
    if (!rb) {
        transform().setPosition(p);
        return;
    }
    btTransform frame = rb->getWorldTransform();
    // p is the object's origin: with centre of mass (0, 1, 0) and no rotation, p = (5, 0, 0) puts
    // the Bullet frame at (5, 1, 0).
    frame.setOrigin(ToBt(p + FromBt(frame.getRotation()) * centerOfMass_));
    rb->setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between its interpolation and world
    // transforms, so that gap is left open. A dynamic body is teleported, so the gap is closed.
    if (!isKinematic_) {
        rb->setInterpolationWorldTransform(frame);
        transform().setPosition(p);
        object_->lastPosition = transform().position();
        rb->activate();
    }
}

void RigidBody::MoveRotation(const Quat& r) {
    btRigidBody* rb = Built();
    if (!rb) {
        transform().setRotation(r);
        return;
    }
    btTransform frame = rb->getWorldTransform();
    // The turn pivots on the object's origin, not the centre of mass, so the origin is recovered
    // from the old frame first. For an object at zero with centre of mass (0, 1, 0), a quarter
    // turn about z moves the frame to (-1, 0, 0).
    Vec3 objPos = FromBt(frame.getOrigin()) - FromBt(frame.getRotation()) * centerOfMass_;
    frame = ToBt(objPos + r * centerOfMass_, r);
    rb->setWorldTransform(frame);
    if (!isKinematic_) {
        rb->setInterpolationWorldTransform(frame);
        transform().setRotation(r);
        object_->lastRotation = transform().rotation();
        rb->activate();
    }
}

void RigidBody::Sleep() {
    btRigidBody* rb = Built();
    if (!rb) {
        sleepRequested_ = true;
        return;
    }
    if (isKinematic_) return;
    // Cleared so that waking does not resume the old motion.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    sleepRequested_ = false;
    // Forced, because a plain activate skips static and kinematic bodies.
    if (btRigidBody* rb = Built()) rb->activate(true);
}

bool RigidBody::IsSleeping() const {
    btRigidBody* rb = Built();
    return rb ? rb->getActivationState() == ISLAND_SLEEPING : sleepRequested_;
}

Vec3 RigidBody::position() const {
    if (btRigidBody* rb = Built()) {
        const btTransform& w = rb->getWorldTransform();
        return FromBt(w.getOrigin()) - FromBt(w.getRotation()) * centerOfMass_;
    }
    return transform().position();
}

Quat RigidBody::rotation() const {
    if (btRigidBody* rb = Built()) return FromBt(rb->getWorldTransform().getRotation());
    return transform().rotation();
}

void RigidBody::OnEnable() {
    PhysicsWorld::Get().impl_->QueueBody(*this);
}

void RigidBody::OnDisable() {
    if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->RemoveBody(*this, false);
}

// Active colliders that survive are queued again after the body is removed; disabled or dying ones
// are skipped.
void RigidBody::OnDestroyed() {
    PhysicsWorld::Impl* w = CurrentWorldImpl();
    if (!w) return;
    w->RemoveBody(*this, true);
    // Colliders that stay behind become static geometry (or part of a body further up).
    for (Collider* c : object().GetComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled() && !c->isBeingDestroyed()) w->QueueCollider(*c);
}

void RigidBody::OnParentChanged() {
    Changed();
}

}  // namespace eng
