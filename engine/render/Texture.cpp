/*
 * Holds an image as a flat array of RGBA bytes and converts between those and float colours. Both
 * setters raise revision_ when they accept a write, so a reader can compare it with a remembered
 * value to notice changed pixels. Render textures keep no bytes, which is why pixel access tests
 * for them before indexing.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
uint8_t ToByte(float v) {
    // Clamping first keeps the value from wrapping in the cast; 0.5 gives 127.5, which rounds to
    // 128.
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

Texture::Texture(std::string textureName, int width, int height, Color fill)
    : name(std::move(textureName)), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    // Filling through SetPixel counts as writes: a 2 x 3 image starts at revision 6.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

std::shared_ptr<Texture> Texture::CreateRenderTexture(int width, int height, int depthBits,
                                                      std::string name) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->width_ = std::max(width, 1);
    t->height_ = std::max(height, 1);
    t->depthBits_ = depthBits;
    t->renderTexture_ = true;
    // Drops the single white pixel that a default texture starts with.
    t->pixels_.clear();
    return t;
}

bool Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Sizes are tested before the casts, which would turn negatives into huge numbers.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Errorf("Texture '%s': %zu bytes do not make a %d x %d RGBA image", name.c_str(), rgba.size(),
                    width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++revision_;
    return true;
}

void Texture::SetPixel(int x, int y, Color c) {
    if (renderTexture_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // With width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
    ++revision_;
}

Color Texture::GetPixel(int x, int y) const {
    if (renderTexture_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return Color::FromBytes(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]);
}

}  // namespace eng
