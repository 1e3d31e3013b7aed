/*
 * Drives a character's body from the avatar's input. OnUpdate turns the object to the look
 * heading, while OnPhysicsStep reads direction and jump, tests for ground and sets the velocity.
 * Both use Yaw, so walking forward follows the look direction.
 */
#include "avatar/objects/CharacterBasicController.h"

#include "avatar/input/AvatarOverallInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeRegistry.h"

void CharacterBasicController::Describe(eng::TypeInfo<CharacterBasicController>& t) {
    using C = CharacterBasicController;
    t.Field("MovementDirection", &C::MovementDirection);
    t.Field("JumpButton", &C::JumpButton);
    t.Field("input", &C::input);
    t.Field("MoveSpeed", &C::MoveSpeed);
    t.Field("JumpPower", &C::JumpPower);
    t.Field("isGrounded", &C::isGrounded);
    t.Field("OnLand", &C::OnLand);
    t.Field("OnAirborne", &C::OnAirborne);
    t.Field("rigidbody", &C::rigidbody);
    t.Property("IsGrounded", &C::IsGrounded, &C::setIsGrounded);
}

// The events run before the field changes, so a listener reading isGrounded sees the old state;
// repeating the current value raises nothing.
void CharacterBasicController::setIsGrounded(bool value) {
    if (value && !isGrounded) OnLand.Invoke();
    if (!value && isGrounded) OnAirborne.Invoke();
    isGrounded = value;
}

void CharacterBasicController::OnCreate() {
    input = GetComponent<AvatarOverallInput>();
    rigidbody = GetComponent<eng::RigidBody>();
}

// Keeps only the heading, so looking up or down does not tilt the character or its movement.
eng::Quat CharacterBasicController::Yaw() const {
    const AvatarOverallInput* in = input.get();
    return in ? eng::Quat::Euler(0, in->LookRotation.eulerAngles().y, 0) : eng::Quat::identity();
}

void CharacterBasicController::OnUpdate() {
    transform().setLocalRotation(Yaw());
}

void CharacterBasicController::OnPhysicsStep() {
    eng::RigidBody* body = rigidbody.get();
    if (!body) return;
    AvatarOverallInput* in = input.get();
    eng::Vec2 d;
    bool jump = false;
    if (in) {
        if (const auto* move = in->inputs().Find(MovementDirection)) d = move->Direction;
        if (const auto* button = in->inputs().Find(JumpButton)) jump = button->lastIsPressed;
    }
    const eng::Vec3 move = Yaw() * eng::Vec3(d.x, 0, d.y);
    // Carries the vertical speed over, since setVelocity below replaces all three components.
    float vy = body->velocity().y;
    const eng::Transform& t = transform();
    const eng::Vec3 up = t.up();
    // The ray starts 0.1 above the origin and is 0.2 long, so it reaches 0.1 below it. The jump
    // test needs this step's result, so the ray comes first.
    setIsGrounded(eng::PhysicsWorld::Get().Raycast(t.position() + up * 0.1f, -up, 0.2f).has_value());
    if (isGrounded && jump) vy = JumpPower;
    body->setVelocity({move.x * MoveSpeed, vy, move.z * MoveSpeed});
}
