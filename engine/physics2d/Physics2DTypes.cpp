// The 2D physics area's types in the registry: bodies and circle and box colliders.
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/RigidBody2D.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

void Describe(EnumInfo<ForceMode2D>& e) {
    e.Value("Force", ForceMode2D::Force).Value("Impulse", ForceMode2D::Impulse);
}

// Mass and position get a getter alone: the mass follows from the density and area of the
// colliders, and a body is moved by writing its object's transform.
void RigidBody2D::Describe(TypeInfo<RigidBody2D>& t) {
    t.Setting("isKinematic", &RigidBody2D::isKinematic, &RigidBody2D::setKinematic);
    t.Setting("gravityScale", &RigidBody2D::gravityScale, &RigidBody2D::setGravityScale);
    t.Setting("freezeRotation", &RigidBody2D::freezeRotation, &RigidBody2D::setFreezeRotation);
    t.Setting("linearDrag", &RigidBody2D::linearDrag, &RigidBody2D::setLinearDrag);
    t.Property("velocity", &RigidBody2D::velocity, &RigidBody2D::setVelocity);
    t.Property("angularVelocity", &RigidBody2D::angularVelocity, &RigidBody2D::setAngularVelocity);
    t.Property("mass", &RigidBody2D::mass);
    t.Property("position", &RigidBody2D::position);
    // A default argument is not part of a function pointer's type, so the form without a mode is
    // registered as an overload of its own and leaves the choice to AddForce's declaration.
    t.Method(
        "AddForce", +[](RigidBody2D& b, const Vec2& f) { b.AddForce(f); });
    t.Method(
        "AddForce", +[](RigidBody2D& b, const Vec2& f, ForceMode2D m) { b.AddForce(f, m); });
}

void Collider2D::Describe(TypeInfo<Collider2D>& t) {
    // Friction, bounciness and density are bare fields: writing one does not queue a rebuild, and
    // the value takes effect when AddFixture next runs. Offset and isTrigger go through setters
    // that call Rebuild.
    t.Field("friction", &Collider2D::friction);
    t.Field("bounciness", &Collider2D::bounciness);
    t.Field("density", &Collider2D::density);
    t.Setting("offset", &Collider2D::offset, &Collider2D::setOffset);
    t.Setting("isTrigger", &Collider2D::isTrigger, &Collider2D::setTrigger);
    t.Property("attachedRigidBody", &Collider2D::attachedRigidBody);
}

void CircleCollider2D::Describe(TypeInfo<CircleCollider2D>& t) {
    t.Base<Collider2D>();
    t.Setting("radius", &CircleCollider2D::radius, &CircleCollider2D::setRadius);
}

void BoxCollider2D::Describe(TypeInfo<BoxCollider2D>& t) {
    t.Base<Collider2D>();
    t.Setting("size", &BoxCollider2D::size, &BoxCollider2D::setSize);
}

void RegisterPhysics2DTypes(TypeRegistry& r) {
    r.Add<RigidBody2D>();
    // The base goes in ahead of the two shapes that name it through Base.
    r.Add<Collider2D>();
    r.Add<CircleCollider2D>();
    r.Add<BoxCollider2D>();
}

}  // namespace eng
