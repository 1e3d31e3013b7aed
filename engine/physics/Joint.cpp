/*
 * Carries a joint from its settings to a live Bullet constraint and back. Enabling a joint or
 * changing a setting through Joint's setters queues it; BuildJoint later makes the constraint from
 * both bodies' poses, and ReleaseJoint undoes that. A joint is in the world's joints list exactly
 * while it has a constraint, and both functions keep the two in step. CheckJoints parts overloaded
 * joints for good, with parted_ barring a rebuild. The joint kinds supply only their axes and the
 * Bullet constraint, in a frame whose x axis is the primary axis.
 */
#include "engine/physics/Joint.h"

#include <algorithm>

#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"

namespace eng {

// Copies the settings but not constraint_, feedback_ or parted_: the Bullet objects belong to one
// joint, and sharing them would delete them twice.
Joint::Joint(const Joint& o)
    : Component(o),
      connectedBody_(o.connectedBody_),
      anchor_(o.anchor_),
      breakForce_(o.breakForce_),
      breakTorque_(o.breakTorque_),
      enableCollision_(o.enableCollision_) {}

Joint::~Joint() {
    // The joints list holds plain pointers, so a joint that still has a constraint must leave it
    // before its memory goes.
    if (constraint_)
        if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->ReleaseJoint(*this);
}

void Joint::Rebuild() {
    // A disabled joint just keeps the new value; OnEnable queues it later.
    if (!isActiveAndEnabled()) return;
    PhysicsWorld::Impl& w = *PhysicsWorld::Get().impl_;
    w.ReleaseJoint(*this);
    w.QueueJoint(*this);
}

void Joint::setConnectedBody(RigidBody* body) {
    // Null is allowed: the old constraint is dropped and BuildJoint makes no new one.
    connectedBody_ = body;
    Rebuild();
}
void Joint::setAnchor(const Vec3& a) {
    anchor_ = a;
    Rebuild();
}
void Joint::setBreakForce(float f) {
    breakForce_ = f;
    Rebuild();
}
void Joint::setBreakTorque(float t) {
    breakTorque_ = t;
    Rebuild();
}
void Joint::setEnableCollision(bool e) {
    enableCollision_ = e;
    Rebuild();
}

Vec3 Joint::currentForce() const {
    // Zero until a constraint is built; after that, what the solver last applied to the joint's
    // own body.
    return feedback_ ? FromBt(feedback_->m_appliedForceBodyA) : Vec3{};
}
Vec3 Joint::currentTorque() const {
    return feedback_ ? FromBt(feedback_->m_appliedTorqueBodyA) : Vec3{};
}

void Joint::JointAxes(Vec3& primary, Vec3& secondary) const {
    primary = Vec3::right();
    secondary = Vec3::up();
}

void Joint::OnEnable() {
    PhysicsWorld::Get().impl_->QueueJoint(*this);
}
void Joint::OnDisable() {
    if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->ReleaseJoint(*this);
}
void Joint::OnDestroyed() {
    if (PhysicsWorld::Impl* w = CurrentWorldImpl()) w->ReleaseJoint(*this);
}

// ---- the world's joint bookkeeping ----

void PhysicsWorld::Impl::ReleaseJoint(Joint& j) {
    // Makes repeated calls harmless, as when OnDisable, OnDestroyed and the destructor follow one
    // another.
    if (!j.constraint_) return;
    // Bullet's world keeps a pointer to the constraint, so it has to be taken out before it is
    // deleted.
    world.removeConstraint(j.constraint_);
    delete j.constraint_;
    delete j.feedback_;
    j.constraint_ = nullptr;
    j.feedback_ = nullptr;
    std::erase(joints, &j);
}

void PhysicsWorld::Impl::RemoveJointConstraints(RigidBody& b) {
    // Gathered first because ReleaseJoint erases from joints, which would upset a loop running
    // over it.
    std::vector<Joint*> affected;
    for (Joint* j : joints)
        if (j->connectedBody_.get() == &b || j->GetComponent<RigidBody>() == &b) affected.push_back(j);
    for (Joint* j : affected) {
        ReleaseJoint(*j);
        QueueJoint(*j);  // rebuilt once both bodies are back
    }
}

namespace {
btMatrix3x3 Basis(Vec3 primary, Vec3 secondary) {
    Vec3 x = primary.normalized();
    if (x == Vec3{}) x = Vec3::right();
    // Takes out the part of secondary along x, so the two need not be perpendicular. Primary
    // (0,2,0) with secondary (1,1,0) gives x (0,1,0), y (1,0,0) and z (0,0,-1).
    Vec3 y = secondary - x * Vec3::Dot(secondary, x);
    y = y.normalized();
    if (y == Vec3{}) y = Vec3::AnyPerpendicular(x);
    Vec3 z = Vec3::Cross(x, y);
    // btMatrix3x3 takes its values row by row, so the three axes end up as columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

void Part(Joint& j, PhysicsWorld::Impl& w) {
    w.ReleaseJoint(j);
    Engine::Current().Destroy(&j);
}
}  // namespace

void PhysicsWorld::Impl::BuildJoint(Joint& j) {
    ReleaseJoint(j);
    if (!j.isActiveAndEnabled() || j.isBeingDestroyed() || j.parted_) return;
    RigidBody* own = j.GetComponent<RigidBody>();
    RigidBody* other = j.connectedBody_.get();
    // Nothing to wait for here, unlike below: the joint stays unbuilt until it is queued again.
    if (!own || !other || own == other) return;
    if (!own->object_ || !other->object_) {
        // A body is out of the world for now: wait for it rather than forget the joint.
        if (std::find(waitingJoints.begin(), waitingJoints.end(), Handle<Joint>(&j)) == waitingJoints.end())
            waitingJoints.emplace_back(&j);
        return;
    }
    // Written as a negated test so that NaN counts as no strength too, like zero and negative
    // values.
    if (!(j.breakForce_ > 0.0f) || !(j.breakTorque_ > 0.0f)) {
        j.parted_ = true;
        Engine::Current().Destroy(&j);
        return;
    }
    auto* a = static_cast<btRigidBody*>(own->object_->co);
    auto* b = static_cast<btRigidBody*>(other->object_->co);
    Vec3 primary, secondary;
    j.JointAxes(primary, secondary);
    btMatrix3x3 basis = Basis(primary, secondary);
    auto* cj = dynamic_cast<ConfigurableJoint*>(&j);
    // Axes given in world space must not be turned with the body. The anchor is in the own body's
    // local space either way.
    if (!(cj && cj->configuredInWorldSpace)) basis = btMatrix3x3(ToBt(own->transform().rotation())) * basis;
    btTransform jointWorld(basis, ToBt(own->transform().TransformPoint(j.anchor_)));
    // The same joint pose seen from each body. With unrotated bodies at x 0 and 3 and the joint at
    // x 1, the frames' origins are at 1 and -2.
    btTransform frameA = a->getWorldTransform().inverse() * jointWorld;
    btTransform frameB = b->getWorldTransform().inverse() * jointWorld;
    btTypedConstraint* c = j.BuildConstraint(*a, *b, frameA, frameB);
    j.feedback_ = new btJointFeedback();
    c->setJointFeedback(j.feedback_);
    c->enableFeedback(true);
    // Bullet compares impulses, so force is multiplied by the step: 500 at 0.02 s gives 10. An
    // infinite force keeps Bullet's default of not breaking.
    if (std::isfinite(j.breakForce_)) c->setBreakingImpulseThreshold(j.breakForce_ * Time::fixedDeltaTime());
    // Bullet's flag means "disable collisions between the two", hence the negation.
    world.addConstraint(c, !j.enableCollision_);
    j.constraint_ = c;
    joints.push_back(&j);
    // Sleeping bodies would not respond to the new constraint.
    a->activate();
    b->activate();
}

void PhysicsWorld::Impl::CheckJoints() {
    if (joints.empty()) return;
    std::vector<Joint*> parted;
    for (Joint* j : joints) {
        btTypedConstraint* c = j->constraint_;
        // Bullet disables a constraint whose impulse passes the threshold set in BuildJoint.
        bool part = !c->isEnabled();
        if (!part && j->feedback_) {
            float f2 = j->feedback_->m_appliedForceBodyA.length2();
            float t2 = j->feedback_->m_appliedTorqueBodyA.length2();
            // Squares spare the roots: a force of (60,80,10) gives 10100, over the 10000 of a
            // break force of 100. An infinite limit is never passed.
            part = f2 > j->breakForce_ * j->breakForce_ || t2 > j->breakTorque_ * j->breakTorque_;
        }
        if (part) parted.push_back(j);
    }
    for (Joint* j : parted) {
        // Set before the joint is destroyed, so that a build still queued for it does nothing.
        j->parted_ = true;
        Part(*j, *this);
    }
}

// ---- the joint kinds ----

btTypedConstraint* FixedJoint::BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                               const btTransform& fb) const {
    return new btFixedConstraint(a, b, fa, fb);
}

void HingeJoint::JointAxes(Vec3& primary, Vec3& secondary) const {
    primary = axis;
    // Falls back to the same axis as Basis does for a zero primary, so the secondary is
    // perpendicular to the axis really used.
    secondary = Vec3::AnyPerpendicular(axis == Vec3{} ? Vec3::right() : axis);
}

btTypedConstraint* HingeJoint::BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                               const btTransform& fb) const {
    // Bullet hinges about the frames' z axis; the joint frame has the hinge axis on x.
    btTransform zToX(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    // A quarter turn about y carries z onto x. It is applied on the joint's side of both frames,
    // so the anchor stays put.
    auto* h = new btHingeConstraint(a, b, fa * zToX, fb * zToX, false);
    if (useLimits) h->setLimit(minAngle * kDeg2Rad, maxAngle * kDeg2Rad);
    // The motor takes a largest impulse per step, so the force is multiplied by the step length.
    if (useMotor)
        h->enableAngularMotor(true, motorTargetVelocity * kDeg2Rad, motorForce * Time::fixedDeltaTime());
    return h;
}

void ConfigurableJoint::JointAxes(Vec3& primary, Vec3& secondary) const {
    primary = axis;
    secondary = secondaryAxis;
}

namespace {
// The angles Bullet's XYZ-ordered 6-DOF constraint reads from a relative rotation.
btVector3 EulerXYZ(const btMatrix3x3& m) {
    // Rounding can leave the element just outside -1 to 1, where asin would return NaN.
    float y = std::asin(std::fmax(-1.0f, std::fmin(1.0f, m[0][2])));
    float x = std::atan2(-m[1][2], m[2][2]);
    float z = std::atan2(-m[0][1], m[0][0]);
    return {x, y, z};
}

void SetDrive(btGeneric6DofSpring2Constraint& c, int index, const JointDrive& d, float target) {
    // A damper alone also needs the spring switched on; its stiffness is then zero.
    bool on = d.spring > 0.0f || d.damper > 0.0f;
    c.enableSpring(index, on);
    if (!on) return;
    c.setStiffness(index, d.spring);
    c.setDamping(index, d.damper);
    c.setEquilibriumPoint(index, target);
}
}  // namespace

btTypedConstraint* ConfigurableJoint::BuildConstraint(btRigidBody& a, btRigidBody& b, const btTransform& fa,
                                                      const btTransform& fb) const {
    // The rotation order must match EulerXYZ, or the angular drives would aim at the wrong angles.
    auto* c = new btGeneric6DofSpring2Constraint(a, b, fa, fb, RO_XYZ);
    auto limits = [](JointMotion m, float lo, float hi, float& outLo, float& outHi) {
        if (m == JointMotion::Locked) {
            outLo = outHi = 0.0f;
        } else if (m == JointMotion::Limited) {
            outLo = lo;
            outHi = hi;
        } else {
            outLo = 1.0f;  // lower above upper: free
            outHi = -1.0f;
        }
    };
    btVector3 lin[2], ang[2];
    JointMotion lm[3] = {xMotion, yMotion, zMotion};
    for (int i = 0; i < 3; ++i) limits(lm[i], -linearLimit, linearLimit, lin[0][i], lin[1][i]);
    limits(angularXMotion, lowAngularXLimit * kDeg2Rad, highAngularXLimit * kDeg2Rad, ang[0][0], ang[1][0]);
    limits(angularYMotion, -angularYLimit * kDeg2Rad, angularYLimit * kDeg2Rad, ang[0][1], ang[1][1]);
    limits(angularZMotion, -angularZLimit * kDeg2Rad, angularZLimit * kDeg2Rad, ang[0][2], ang[1][2]);
    c->setLinearLowerLimit(lin[0]);
    c->setLinearUpperLimit(lin[1]);
    c->setAngularLowerLimit(ang[0]);
    c->setAngularUpperLimit(ang[1]);
    // Indices 0 to 2 are the joint frame's translations and 3 to 5 its rotations; y and z rotation
    // share one drive.
    btVector3 target = EulerXYZ(btMatrix3x3(ToBt(targetRotation)));
    SetDrive(*c, 0, xDrive, targetPosition.x);
    SetDrive(*c, 1, yDrive, targetPosition.y);
    SetDrive(*c, 2, zDrive, targetPosition.z);
    SetDrive(*c, 3, angularXDrive, target.x());
    SetDrive(*c, 4, angularYZDrive, target.y());
    SetDrive(*c, 5, angularYZDrive, target.z());
    return c;
}

void ConfigurableJoint::setTargetRotation(const Quat& q) {
    // Only stored: OnPhysicsStep passes it to the constraint, so a moving target costs no rebuild.
    targetRotation = q;
}
void ConfigurableJoint::setTargetPosition(const Vec3& p) {
    targetPosition = p;
}

void ConfigurableJoint::OnPhysicsStep() {
    auto* c = static_cast<btGeneric6DofSpring2Constraint*>(constraint());
    if (!c) return;
    btVector3 target = EulerXYZ(btMatrix3x3(ToBt(targetRotation)));
    const JointDrive* drives[6] = {&xDrive,        &yDrive,         &zDrive,
                                   &angularXDrive, &angularYZDrive, &angularYZDrive};
    float values[6] = {targetPosition.x, targetPosition.y, targetPosition.z,
                       target.x(),       target.y(),       target.z()};
    // The same test as in SetDrive, so targets go only to axes with a drive. Stiffness and damping
    // are not refreshed here; they are set when the constraint is built.
    for (int i = 0; i < 6; ++i)
        if (drives[i]->spring > 0.0f || drives[i]->damper > 0.0f) c->setEquilibriumPoint(i, values[i]);
}

}  // namespace eng
