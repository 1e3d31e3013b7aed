// A small stick-driven vehicle (a cart). Each frame it is handed a wanted world direction: it turns
// toward it in small steps (nothing within the 5 degree dead zone), drives forward along its own
// heading at maxSpeed scaled by the share of its wheels that are still on, and is pulled down toward
// height 0 harder the higher and faster it goes. With wheels off it pulls to one side: the wanted
// direction is bent by the direction of the remaining wheels' centre (in the cart's own space).
//
// Designer controls call Push / PushForward (stop, then an impulse), ResetPosition (stop, stand
// upright with the same heading at the start point (2, 1, 0)) and ToggleWheel (a wheel off or on,
// its object hidden or shown). Without wheels the cart cannot drive (speed share 0); a wheel
// index outside the list is ignored. Frame time and time scale 0 freeze the steering and the drive.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/vehicles/IJoystickControlled.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class CarMoveController final : public eng::Component, public IJoystickControlled {
public:
    static constexpr float m_AngleDelta = 5.0f;  // steering dead zone, degrees
    static constexpr float m_DistDelta = 5.0f;   // not used
    static inline const eng::Vec3 kResetPoint{2, 1, 0};

    bool useRoll = true;  // stored only
    float maxSpeed = 100;
    float rotationSpeed = 0.2f;       // steering step, degrees per second
    float currentMovingModifier = 0;  // squared length of the last direction received

    CarMoveController() = default;
    CarMoveController(const CarMoveController&) = default;

    bool HasJoint() const { return hasJoint_; }  // stored only
    void setHasJoint(bool j) { hasJoint_ = j; }

    void MoveByJoystick(const eng::Vec3& desto) override;
    void Move(const eng::Vec3& direction);
    void Rotate(float angle);
    // Signed angle in the ground plane from `need` to the heading; positive: `need` lies clockwise
    // of the heading seen from above, and a positive yaw step turns toward it.
    float GetAngleToRotate(const eng::Vec3& need) const;
    static float GetSpeedValue(float angle);
    void Push(const eng::Vec3& force);
    void PushForward(float force);
    void ResetPosition();
    void ToggleWheel(int index);
    void RecalculateCenter();

    // The wheel objects (designer data; for code that builds a cart).
    void setWheels(std::vector<eng::Handle<eng::Transform>> w) { wheels_ = std::move(w); }
    const std::vector<eng::Handle<eng::Transform>>& wheels() const { return wheels_; }
    bool wheelEnabled(int index) const;
    float speedModifier() const { return speedModifier_; }
    const eng::Vec3& wheelsCenter() const { return wheelsCenter_; }

    static void Describe(eng::TypeInfo<CarMoveController>& t);

protected:
    void OnFirstFrame() override;

private:
    void Stop();

    bool hasJoint_ = false;
    eng::Handle<eng::RigidBody> rb_;
    std::vector<eng::Handle<eng::Transform>> wheels_;
    std::vector<bool> enabledWheels_;  // one entry a wheel, all on at the first frame
    eng::Vec3 wheelsCenter_{};
    float speedModifier_ = 1;
};
