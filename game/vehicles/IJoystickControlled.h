// What a stick-driven object implements: it receives, every frame, the wanted world direction of
// length 0 to 1 (0: no input) and decides itself how to steer and drive toward it.
#pragma once

#include "engine/core/Vec3.h"

class IJoystickControlled {
public:
    virtual ~IJoystickControlled() = default;
    virtual void MoveByJoystick(const eng::Vec3& desto) = 0;
};
