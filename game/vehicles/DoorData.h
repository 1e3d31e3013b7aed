// A door on the allies' way: the point an agent walks to in order to pass it, and the state machine
// that opens it. Designer data inside other components.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

struct DoorData {
    eng::Handle<eng::Transform> enteringPoint;  // where an agent stands to pass the door
    eng::Handle<eng::Animator> doorAnimator;

    static void Describe(eng::TypeInfo<DoorData>& t);
};
