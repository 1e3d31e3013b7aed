#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/MathUtil.h"

namespace eng {

// NaN is replaced before clamping, so fillAmount_ stays within [0, 1].
void Image::setFillAmount(float v) {
    fillAmount_ = std::isnan(v) ? 0.0f : Clamp01(v);
}

}  // namespace eng
