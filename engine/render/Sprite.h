// A sprite: a named rectangle of a texture, in pixels, used as a UI image or an icon.
// Sprites are immutable once made and shared as std::shared_ptr<const Sprite>.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

// A rectangle in texture pixels; x and y are its bottom-left corner.
struct SpriteRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SpriteRect&) const = default;
};

class Sprite {
public:
    static void Describe(TypeInfo<Sprite>& t);
    Sprite() = default;
    // A sprite over `rect` of `texture`; pivot in [0, 1] of the rect (0.5, 0.5 is the centre).
    Sprite(std::string name, std::shared_ptr<const Texture> texture, SpriteRect rect,
           Vec2 pivot = {0.5f, 0.5f})
        : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
    // A sprite covering the whole texture.
    static std::shared_ptr<const Sprite> Whole(std::string name, std::shared_ptr<const Texture> texture) {
        SpriteRect r{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
                     texture ? static_cast<float>(texture->height()) : 0.0f};
        return std::make_shared<const Sprite>(std::move(name), std::move(texture), r);
    }

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }
    const SpriteRect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    // The rect in normalised texture coordinates (min corner, max corner); zero without a texture.
    void UvRect(Vec2& uvMin, Vec2& uvMax) const {
        if (!texture_) {
            uvMin = uvMax = {};
            return;
        }
        float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
        uvMin = {rect_.x / w, rect_.y / h};
        uvMax = {(rect_.x + rect_.width) / w, (rect_.y + rect_.height) / h};
    }

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    SpriteRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace eng
