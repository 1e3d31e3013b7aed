// A designer-authored float-to-float curve of keyframes with Hermite tangents.
// Outside its keys the curve holds the value of the nearest end key (no extrapolation), so
// evaluating slightly past the last key gives the last value.
#pragma once

#include <vector>

namespace eng {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class FloatCurve {
public:
    std::vector<CurveKey> keys;  // sorted by time

    FloatCurve() = default;
    explicit FloatCurve(std::vector<CurveKey> k);

    // A straight line from (t0, v0) to (t1, v1).
    static FloatCurve Linear(float t0, float v0, float t1, float v1);
    // A flat curve.
    static FloatCurve Constant(float value);

    // The value at t; an empty curve gives 0.
    float Evaluate(float t) const;

    // Keeps keys sorted after they were edited by hand.
    void SortKeys();
};

}  // namespace eng
