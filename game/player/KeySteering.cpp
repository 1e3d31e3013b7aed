#include "game/player/KeySteering.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void KeySteering::Describe(eng::TypeInfo<KeySteering>& t) {
    t.Field("joystick", &KeySteering::joystick);
    t.Field("deadZone", &KeySteering::deadZone);
}

void KeySteering::OnUpdate() {
    JoystickController* stick = joystick.get();
    if (stick == nullptr || stick->pointerDragging()) return;
    const eng::Input& input = eng::Input::Current();
    // Raw: a key let go stops the walk at once, as lifting a finger does.
    eng::Vec2 d{input.GetAxisRaw("Horizontal"), input.GetAxisRaw("Vertical")};
    const float length = d.magnitude();
    if (length <= deadZone || eng::Time::timeScale() <= 0) {
        if (stick->keySteering()) stick->SteerEnd();
        return;
    }
    // Diagonals on the keys reach (1, 1): the knob stays inside the circle.
    if (length > 1) d = d * (1 / length);
    if (!stick->keySteering()) stick->SteerBegin();
    stick->Steer(d);
}
