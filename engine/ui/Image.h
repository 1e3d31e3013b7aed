// A UI image: a sprite tinted by a colour, drawn whole or partly filled.
//
// The sprite is shared (the render data defines Sprite); without one the image draws a plain
// rectangle of its colour. Filled images draw the fillAmount fraction of the rectangle:
// horizontally from the left (origin 0) or right (1), vertically from the bottom (0) or top (1),
// or radially about the centre starting at the bottom (0), right (1), top (2) or left (3) and
// turning clockwise or not. fillAmount is always kept within [0, 1] (NaN counts as 0).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class Sprite;

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
public:
    static void Describe(TypeInfo<Image>& t);
    Image() = default;
    Image(const Image&) = default;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<const Sprite> s) { sprite_ = std::move(s); }

    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);

private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace eng
