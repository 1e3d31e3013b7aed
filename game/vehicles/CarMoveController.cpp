/*
 * Steers and drives a cart from a wanted direction. MoveByJoystick bends that direction by the
 * wheel centre, then passes it to Rotate and Move; ToggleWheel refreshes the centre and speed
 * share those steps use. Turning and driving write the transform directly, while pushes and the
 * downward pull go through the rigid body, which may be absent.
 */
#include "game/vehicles/CarMoveController.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec2.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

using eng::Vec3;

void CarMoveController::Describe(eng::TypeInfo<CarMoveController>& t) {
    t.Field("useRoll", &CarMoveController::useRoll);
    t.Property("HasJoint", &CarMoveController::HasJoint, &CarMoveController::setHasJoint);
    t.Field("maxSpeed", &CarMoveController::maxSpeed);
    t.Field("rotationSpeed", &CarMoveController::rotationSpeed);
    t.Field("wheels", &CarMoveController::wheels_);
    t.Field("currentMovingModifier", &CarMoveController::currentMovingModifier);
    t.Method("PushForward", &CarMoveController::PushForward);
    t.Method("ResetPosition", &CarMoveController::ResetPosition);
    t.Method("ToggleWheel", &CarMoveController::ToggleWheel);
}

void CarMoveController::OnFirstFrame() {
    rb_ = eng::Handle<eng::RigidBody>(object().GetComponent<eng::RigidBody>());
    enabledWheels_.assign(wheels_.size(), true);
    // Puts the centre of mass below the cart's origin, scaled with its height, which makes it
    // harder to tip over.
    if (eng::RigidBody* rb = rb_.get()) rb->setCenterOfMass(Vec3(0, -3 * transform().localScale().y, 0));
}

bool CarMoveController::wheelEnabled(int index) const {
    // Also false for an index out of range or before the wheel states have been set up.
    return index >= 0 && index < static_cast<int>(enabledWheels_.size()) && enabledWheels_[index];
}

void CarMoveController::MoveByJoystick(const Vec3& desto) {
    if (desto.sqrMagnitude() > 0) {
        const float a = GetAngleToRotate(wheelsCenter_) * eng::kDeg2Rad;
        // wheelsCenter_ is either a unit vector or zero, so k is 1 or 0 and switches the bend on
        // or off. With k 1 and a 0, a wanted (0, 0, 1) becomes (-1, 0, 1), normalised to about
        // (-0.71, 0, 0.71).
        const float k = wheelsCenter_.sqrMagnitude();
        const Vec3 v = Vec3(desto.x - std::cos(a) * k, desto.y, desto.z - std::sin(a) * k).normalized();
        Rotate(GetAngleToRotate(v));
        // v is normalised, so how far the stick is pushed does not change the driving speed.
        Move(v);
    }
    // Runs for zero input too, so the value drops to 0 when the stick is released.
    currentMovingModifier = desto.sqrMagnitude();
}

float CarMoveController::GetAngleToRotate(const Vec3& need) const {
    const Vec3 fwd = transform().forward();
    return eng::Vec2::SignedAngle(eng::Vec2(need.x, need.z), eng::Vec2(fwd.x, fwd.z));
}

float CarMoveController::GetSpeedValue(float angle) {
    // Falls off steeply: 1 at 0 degrees, about 0.001 at 90 and 0 at 180.
    return std::pow((180.0f - std::fabs(angle)) / 180.0f, 10.0f);
}

void CarMoveController::Rotate(float angle) {
    if (!enabled() || std::fabs(angle) < m_AngleDelta) return;
    float step = (angle < 0 ? -1.0f : 1.0f) * rotationSpeed * eng::Time::deltaTime();
    if (std::fabs(angle) < 15.0f) step *= 1.2f;
    const eng::Quat current = transform().rotation();
    Vec3 target = current.eulerAngles();
    target.y += step;
    // Only a fifth of the step is applied at time scale 1: rotationSpeed 100 with a 0.02 s frame
    // gives a step of 2 degrees and a turn of about 0.4.
    transform().setRotation(
        eng::Quat::Lerp(current, eng::Quat::Euler(target), eng::Time::timeScale() * 0.2f));
}

void CarMoveController::Move(const Vec3& direction) {
    if (!enabled()) return;
    // Only the length of direction counts; the cart moves along its own heading, so it drives in
    // an arc while still turning.
    const float step = maxSpeed * speedModifier_ * eng::Time::deltaTime() * direction.magnitude();
    transform().setPosition(transform().position() + transform().forward() * step);
    const float height = transform().position().y;
    // Uses the height after the move: step 0.5 at height 2 gives a force of -15. Below height 0
    // the sign flips and the force points up.
    if (eng::RigidBody* rb = rb_.get()) rb->AddForce(Vec3(0, step * height * -15.0f, 0));
}

void CarMoveController::Stop() {
    if (eng::RigidBody* rb = rb_.get()) {
        rb->setVelocity(Vec3::zero());
        rb->setAngularVelocity(Vec3::zero());
    }
}

void CarMoveController::Push(const Vec3& force) {
    // Clearing the old velocity first makes the same impulse give the same launch, whatever the
    // cart was doing.
    Stop();
    if (eng::RigidBody* rb = rb_.get()) rb->AddForce(force, eng::ForceMode::Impulse);
}

void CarMoveController::PushForward(float force) {
    Stop();
    const Vec3 fwd = transform().forward();
    if (eng::RigidBody* rb = rb_.get())
        rb->AddForce(Vec3(fwd.x * force, 0, fwd.z * force), eng::ForceMode::Impulse);
}

void CarMoveController::ResetPosition() {
    Stop();
    // Upright with the same heading, so a cart that rolled over can drive on.
    const float yaw = transform().eulerAngles().y;
    transform().SetPositionAndRotation(kResetPoint, eng::Quat::Euler(0, yaw, 0));
}

void CarMoveController::ToggleWheel(int index) {
    if (index < 0 || index >= static_cast<int>(wheels_.size())) return;
    // Brings the states in line with the wheel list when they differ in size, with added entries
    // on, so the index below is valid.
    if (enabledWheels_.size() != wheels_.size()) enabledWheels_.resize(wheels_.size(), true);
    enabledWheels_[index] = !enabledWheels_[index];
    if (eng::Transform* w = wheels_[index].get()) w->object().SetActive(enabledWheels_[index]);
    RecalculateCenter();
}

void CarMoveController::RecalculateCenter() {
    Vec3 sum{};
    int on = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        if (i >= enabledWheels_.size() || !enabledWheels_[i]) continue;
        ++on;
        if (const eng::Transform* w = wheels_[i].get()) sum += w->localPosition();
    }
    // A wheel that is on counts here even if its object is gone, though it adds no position. Three
    // of four on gives 0.75.
    speedModifier_ = wheels_.empty() ? 0.0f : static_cast<float>(on) / static_cast<float>(wheels_.size());
    const float len = sum.magnitude();
    // Evenly placed wheels cancel out to zero, meaning no side pull, and the threshold avoids
    // dividing by almost nothing. With wheels at (±1, 0, ±1) and the one at (1, 0, 1) off, the sum
    // (-1, 0, -1) becomes about (-0.71, 0, -0.71).
    wheelsCenter_ = len < 1e-5f ? Vec3::zero() : sum / len;
}
