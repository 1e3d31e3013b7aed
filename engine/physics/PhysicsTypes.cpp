// The physics area's types in the registry: colliders, bodies, joints, constant forces and physics
// materials (data assets: {"kind": "asset", "type": "PhysicsMaterial", "fields": {...}}).
#include "engine/reflect/EngineTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/ConstantForce.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

// Each value gets its name spelled out here, so the registered text follows these strings and not
// the C++ identifiers: renaming an enumerator leaves the name that data uses unchanged.
void Describe(EnumInfo<CapsuleAxis>& e) {
    e.Value("X", CapsuleAxis::X).Value("Y", CapsuleAxis::Y).Value("Z", CapsuleAxis::Z);
}
// The four modes registered here are the second argument of the AddForce, AddRelativeForce and
// AddTorque overloads described for RigidBody below.
void Describe(EnumInfo<ForceMode>& e) {
    e.Value("Force", ForceMode::Force).Value("Acceleration", ForceMode::Acceleration);
    e.Value("Impulse", ForceMode::Impulse).Value("VelocityChange", ForceMode::VelocityChange);
}
void Describe(EnumInfo<CollisionDetectionMode>& e) {
    e.Value("Discrete", CollisionDetectionMode::Discrete)
        .Value("Continuous", CollisionDetectionMode::Continuous);
}
void Describe(EnumInfo<TriggerOption>& e) {
    e.Value("UseGlobal", TriggerOption::UseGlobal)
        .Value("Ignore", TriggerOption::Ignore)
        .Value("Collide", TriggerOption::Collide);
}
void Describe(EnumInfo<JointMotion>& e) {
    e.Value("Locked", JointMotion::Locked)
        .Value("Limited", JointMotion::Limited)
        .Value("Free", JointMotion::Free);
}
// A negative spring would push away from the target and a negative damper would add energy, so
// both stop at 0. The maximum force alone may also be infinite, which leaves the drive without a
// cap.
void Describe(TypeInfo<JointDrive>& t) {
    t.Field("spring", &JointDrive::spring, Rule().AtLeast(0));
    t.Field("damper", &JointDrive::damper, Rule().AtLeast(0));
    t.Field("maximumForce", &JointDrive::maximumForce, Rule().AtLeast(0).AllowInfinity());
}
// The two arrays are described separately, so whoever fills a mesh keeps them consistent: three
// indices for each triangle, each index within the vertices. Four vertices allow the indices 0 to
// 3.
void Describe(TypeInfo<TriangleMesh>& t) {
    t.Field("vertices", &TriangleMesh::vertices);
    t.Field("indices", &TriangleMesh::indices);
}

// These are plain values without setters. BuildBody and BuildOwnObject copy friction and
// bounciness into the Bullet object, so a value written later does not reach an object that is
// already built by itself.
void PhysicsMaterial::Describe(TypeInfo<PhysicsMaterial>& t) {
    t.Field("name", &PhysicsMaterial::name);
    // There is no upper bound, since a Coulomb coefficient may pass 1: 1.5 is accepted and -0.1 is
    // not.
    t.Field("friction", &PhysicsMaterial::friction, Rule().AtLeast(0));
    // A restitution above 1 would return more speed than came in, and stacked bodies would gain
    // energy at each bounce.
    t.Field("bounciness", &PhysicsMaterial::bounciness, Rule().Between(0, 1));
}

// The collider types below pull these entries in through Base<Collider>. Center, trigger flag and
// material go through setters because their values are baked into the Bullet object when the
// collider is placed.
void Collider::Describe(TypeInfo<Collider>& t) {
    t.Setting("center", &Collider::center, &Collider::setCenter);
    t.Setting("isTrigger", &Collider::isTrigger, &Collider::setTrigger);
    t.Setting("sharedMaterial", &Collider::sharedMaterial, &Collider::setSharedMaterial);
    // Both of these are read without a setter: they follow from where the collider sits and
    // whether it has been placed.
    t.Property("attachedRigidBody", &Collider::attachedRigidBody);
    t.Property("isInWorld", &Collider::isInWorld);
    t.Method("MaterialChanged", &Collider::MaterialChanged);
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>();
    t.Setting("size", &BoxCollider::size, &BoxCollider::setSize, Rule().AtLeast(0));
}

void SphereCollider::Describe(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>();
    t.Setting("radius", &SphereCollider::radius, &SphereCollider::setRadius, Rule().AtLeast(0));
}

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider>& t) {
    t.Base<Collider>();
    t.Setting("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius, Rule().AtLeast(0));
    t.Setting("height", &CapsuleCollider::height, &CapsuleCollider::setHeight, Rule().AtLeast(0));
    t.Setting("axis", &CapsuleCollider::axis, &CapsuleCollider::setAxis);
}

// The mesh goes through setMesh and not straight into the member, because setMesh also calls
// Rebuild; otherwise the shape would stay on the old triangles.
void MeshCollider::Describe(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>();
    t.Setting("mesh", &MeshCollider::mesh, &MeshCollider::setMesh);
}

void PlaneCollider::Describe(TypeInfo<PlaneCollider>& t) {
    t.Base<Collider>();
}

void RigidBody::Describe(TypeInfo<RigidBody>& t) {
    // Zero is excluded, not just negative values: Bullet takes a mass of 0 to mean an immovable
    // object.
    t.Setting("mass", &RigidBody::mass, &RigidBody::setMass, Rule().Above(0));
    t.Setting("drag", &RigidBody::drag, &RigidBody::setDrag, Rule().AtLeast(0));
    t.Setting("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag, Rule().AtLeast(0));
    t.Setting("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity);
    t.Setting("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic);
    // RigidBodyConstraints bits (1, 2, 4 freeze x, y, z position; 8, 16, 32 the rotations).
    t.Setting(
        "constraints", [](const RigidBody& b) { return static_cast<int>(b.constraints()); },
        [](RigidBody& b, int c) { b.setConstraints(static_cast<uint8_t>(c & kFreezeAll)); });
    t.Setting("detectCollisions", &RigidBody::detectCollisions, &RigidBody::setDetectCollisions);
    t.Setting("ignoreStaticColliders", &RigidBody::ignoreStaticColliders,
              &RigidBody::setIgnoreStaticColliders);
    t.Setting("collisionDetectionMode", &RigidBody::collisionDetectionMode,
              &RigidBody::setCollisionDetectionMode);
    t.Setting("centerOfMass", &RigidBody::centerOfMass, &RigidBody::setCenterOfMass);
    // The two velocities can be written; the entries after them, down to isSleeping, have no
    // setter and can only be read.
    t.Property("velocity", &RigidBody::velocity, &RigidBody::setVelocity);
    t.Property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity);
    t.Property("worldCenterOfMass", &RigidBody::worldCenterOfMass);
    t.Property("position", &RigidBody::position);
    t.Property("rotation", &RigidBody::rotation);
    t.Property("isSleeping", &RigidBody::IsSleeping);
    // Default arguments are not part of a function pointer's type, so the forms with and without a
    // mode are registered as two entries under one name. The unary plus turns each lambda into a
    // plain function pointer.
    t.Method(
        "AddForce", +[](RigidBody& b, const Vec3& f) { b.AddForce(f); });
    t.Method(
        "AddForce", +[](RigidBody& b, const Vec3& f, ForceMode m) { b.AddForce(f, m); });
    t.Method(
        "AddRelativeForce", +[](RigidBody& b, const Vec3& f) { b.AddRelativeForce(f); });
    t.Method(
        "AddRelativeForce", +[](RigidBody& b, const Vec3& f, ForceMode m) { b.AddRelativeForce(f, m); });
    t.Method(
        "AddTorque", +[](RigidBody& b, const Vec3& f) { b.AddTorque(f); });
    t.Method(
        "AddTorque", +[](RigidBody& b, const Vec3& f, ForceMode m) { b.AddTorque(f, m); });
    // This one is registered in the single-argument form, so the mode is the one
    // RigidBody::AddRelativeTorque uses when none is given.
    t.Method(
        "AddRelativeTorque", +[](RigidBody& b, const Vec3& f) { b.AddRelativeTorque(f); });
    t.Method("MovePosition", &RigidBody::MovePosition);
    t.Method("MoveRotation", &RigidBody::MoveRotation);
    t.Method("Sleep", &RigidBody::Sleep);
    t.Method("WakeUp", &RigidBody::WakeUp);
}

// These entries are shared by the three joint types below through Base<Joint>. Being a static
// member, this function can reach the private connectedBody_ directly.
void Joint::Describe(TypeInfo<Joint>& t) {
    // A field, so content files name the connected body as a reference the loader resolves (and
    // copies of a template point at their own body); the joint reads it when it is built.
    t.Field("connectedBody", &Joint::connectedBody_);
    t.Setting("anchor", &Joint::anchor, &Joint::setAnchor);
    // Infinity has to be allowed because it is the default of both limits and means unbreakable; 0
    // is valid too and parts the joint at the next step.
    t.Setting("breakForce", &Joint::breakForce, &Joint::setBreakForce, Rule().AtLeast(0).AllowInfinity());
    t.Setting("breakTorque", &Joint::breakTorque, &Joint::setBreakTorque, Rule().AtLeast(0).AllowInfinity());
    t.Setting("enableCollision", &Joint::enableCollision, &Joint::setEnableCollision);
    t.Property("currentForce", &Joint::currentForce);
    t.Property("currentTorque", &Joint::currentTorque);
    t.Property("isActive", &Joint::isActive);
}

void FixedJoint::Describe(TypeInfo<FixedJoint>& t) {
    t.Base<Joint>();
}

// The hinge's own values are plain members, unlike the anchor and break limits of its base, which
// go through setters.
void HingeJoint::Describe(TypeInfo<HingeJoint>& t) {
    t.Base<Joint>();
    t.Field("axis", &HingeJoint::axis);
    t.Field("useLimits", &HingeJoint::useLimits);
    t.Field("minAngle", &HingeJoint::minAngle);
    t.Field("maxAngle", &HingeJoint::maxAngle);
    t.Field("useMotor", &HingeJoint::useMotor);
    t.Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity);
    t.Field("motorForce", &HingeJoint::motorForce, Rule().AtLeast(0));
    // Ties the two limits together: -30 and 45 are in order, 45 and -30 are not. A rule on one
    // field alone could not express this.
    t.Ordered("minAngle", "maxAngle");
    t.Method("Apply", &HingeJoint::Apply);
}

// The X rotation has separate low and high limits, while Y and Z have one limit each and share one
// angular drive. The alias J keeps the long list of member pointers readable.
void ConfigurableJoint::Describe(TypeInfo<ConfigurableJoint>& t) {
    using J = ConfigurableJoint;
    t.Base<Joint>();
    t.Field("axis", &J::axis);
    t.Field("secondaryAxis", &J::secondaryAxis);
    t.Field("configuredInWorldSpace", &J::configuredInWorldSpace);
    t.Field("xMotion", &J::xMotion);
    t.Field("yMotion", &J::yMotion);
    t.Field("zMotion", &J::zMotion);
    t.Field("angularXMotion", &J::angularXMotion);
    t.Field("angularYMotion", &J::angularYMotion);
    t.Field("angularZMotion", &J::angularZMotion);
    t.Field("linearLimit", &J::linearLimit);
    t.Field("lowAngularXLimit", &J::lowAngularXLimit);
    t.Field("highAngularXLimit", &J::highAngularXLimit);
    t.Field("angularYLimit", &J::angularYLimit);
    t.Field("angularZLimit", &J::angularZLimit);
    t.Field("xDrive", &J::xDrive);
    t.Field("yDrive", &J::yDrive);
    t.Field("zDrive", &J::zDrive);
    t.Field("angularXDrive", &J::angularXDrive);
    t.Field("angularYZDrive", &J::angularYZDrive);
    t.Field("targetPosition", &J::targetPosition);
    t.Field("targetRotation", &J::targetRotation);
    t.Method("Apply", &J::Apply);
    // The two targets can be reached both as fields, above, and through these setters, whose
    // registered names start with a capital although the C++ names do not.
    t.Method("SetTargetRotation", &J::setTargetRotation);
    t.Method("SetTargetPosition", &J::setTargetPosition);
}

void ConstantForce::Describe(TypeInfo<ConstantForce>& t) {
    t.Field("force", &ConstantForce::force);
    t.Field("relativeForce", &ConstantForce::relativeForce);
    t.Field("torque", &ConstantForce::torque);
    t.Field("relativeTorque", &ConstantForce::relativeTorque);
}

// A type needs its Add here as well as its Describe. The list keeps a base ahead of the types that
// name it: Collider before the five collider types, Joint before the three joint types.
void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Add<PhysicsMaterial>();
    r.Add<TriangleMesh>();
    r.Add<Collider>();
    r.Add<BoxCollider>();
    r.Add<SphereCollider>();
    r.Add<CapsuleCollider>();
    r.Add<MeshCollider>();
    r.Add<PlaneCollider>();
    r.Add<RigidBody>();
    r.Add<Joint>();
    r.Add<FixedJoint>();
    r.Add<HingeJoint>();
    r.Add<ConfigurableJoint>();
    r.Add<ConstantForce>();
}

}  // namespace eng
