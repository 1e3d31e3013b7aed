// Steering by WASD, the arrow keys and a gamepad's left stick: every frame it reads the input's
// "Horizontal" and "Vertical" axes unsmoothed (keys and stick combined, with the stick's dead zone) and feeds
// them into the on-screen joystick's steering path, so the player walks exactly as under a finger
// and the knob shows the direction. A finger or mouse drag on the joystick takes precedence. While
// the run is paused (time scale 0) or the axes are back inside `deadZone`, the steering ends.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/player/JoystickController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class KeySteering final : public eng::Component {
public:
    eng::Handle<JoystickController> joystick;
    float deadZone = 0.1f;

    static void Describe(eng::TypeInfo<KeySteering>& t);

protected:
    void OnUpdate() override;
};
