/*
 * Builds the record of one spike, taking the transform's current world height as the level it
 * later sinks back to, and lists the record's fields for reflection.
 */
#include "game/perks/Peak.h"

#include "engine/reflect/TypeRegistry.h"

Peak::Peak(float _startTime, float _maxHeight, float _speed, eng::Transform* _transform)
    : startTime(_startTime), maxHeight(_maxHeight), transform(_transform), speed(_speed) {
    if (_transform != nullptr) start_position_y = _transform->position().y;
}

void Peak::Describe(eng::TypeInfo<Peak>& t) {
    t.Field("startTime", &Peak::startTime);
    t.Field("maxHeight", &Peak::maxHeight);
    t.Field("transform", &Peak::transform);
    t.Field("start_position_y", &Peak::start_position_y);
    t.Field("speed", &Peak::speed);
}
