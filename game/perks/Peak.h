// One spike of a peaks effect: when it starts rising, how high (a world height) and how fast it
// goes, and the world height it started at, to which it sinks back.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

struct Peak {
    float startTime = 0;  // seconds after the effect's start
    float maxHeight = 0;  // world y at which the spike stops rising
    eng::Handle<eng::Transform> transform;
    float start_position_y = 0;  // world y when the record was made
    float speed = 0;             // units per second, rising and sinking

    Peak() = default;
    // Reads the spike's current world height into start_position_y (0 for a missing spike).
    Peak(float _startTime, float _maxHeight, float _speed, eng::Transform* _transform);

    static void Describe(eng::TypeInfo<Peak>& t);
};
