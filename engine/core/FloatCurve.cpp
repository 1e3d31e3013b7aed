/*
 * Builds keyframe curves and evaluates them by blending the two keys around t with a cubic Hermite
 * polynomial. The binary search in Evaluate needs keys in time order; the constructor sorts them,
 * but code that edits keys directly must call SortKeys first.
 */
#include "engine/core/FloatCurve.h"

#include <algorithm>

namespace eng {

FloatCurve::FloatCurve(std::vector<CurveKey> k) : keys(std::move(k)) {
    SortKeys();
}

FloatCurve FloatCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return FloatCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

FloatCurve FloatCurve::Constant(float value) {
    return FloatCurve({{0.0f, value, 0.0f, 0.0f}});
}

void FloatCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float FloatCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& k1 = *it;
    const CurveKey& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of t while s runs from 0 to 1, hence the factor dt. Linear(0,
    // 0, 2, 6) at t = 1 gives 0.75 + 3 - 0.75 = 3.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace eng
