// Turns the "Horizontal" and "Vertical" input axes into a world direction relative to the main
// camera and hands it every frame to the component on its own object that implements
// IJoystickControlled. The direction is flattened onto the ground plane and normalized, so it is of
// length 1 or 0: how far the stick is pushed does not matter, only where it points. Without a main
// camera the world axes stand in for the camera's; without a controlled component nothing happens.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class IJoystickControlled;

class JoystickPlayerController final : public eng::Component {
public:
    JoystickPlayerController() = default;
    JoystickPlayerController(const JoystickPlayerController&) = default;

    // The direction the axes give this frame for a camera with these forward and right axes.
    static eng::Vec3 DirectionFromAxes(float horizontal, float vertical, const eng::Vec3& camForward,
                                       const eng::Vec3& camRight);

    static void Describe(eng::TypeInfo<JoystickPlayerController>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    // The controlled component, kept as a component handle so that it reads as absent once gone.
    eng::Handle<eng::Component> ship_;
    IJoystickControlled* Ship() const;
};
