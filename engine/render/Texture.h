// A 2D image of RGBA8 pixels with a name, or a render target of a given size.
//
// Pixel rows run bottom to top (row 0 is the bottom, as in screen space). A render texture carries a
// size and a depth-buffer precision but no pixels: the desktop renderer owns its GPU storage and
// draws a camera into it. Decoding image files is the runtime's job; this type is data only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class Texture {
public:
    static void Describe(TypeInfo<Texture>& t);
    std::string name;

    Texture() = default;
    // An image filled with one colour. Sizes below 1 count as 1.
    Texture(std::string textureName, int width, int height, Color fill = Color::white());

    // A render target of width x height pixels, 32-bit RGBA with a depth buffer of `depthBits`.
    static std::shared_ptr<Texture> CreateRenderTexture(int width, int height, int depthBits = 16,
                                                        std::string name = "RenderTexture");

    int width() const { return width_; }
    int height() const { return height_; }
    bool isRenderTexture() const { return renderTexture_; }
    int depthBits() const { return depthBits_; }

    // RGBA8, width * height * 4 bytes (empty for render textures).
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Replaces the image; refused (false, one log line) when the byte count does not match the size.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    // Pixels outside the image are ignored (set) or read as clear (get).
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;

    uint64_t revision() const { return revision_; }

private:
    int width_ = 1;
    int height_ = 1;
    int depthBits_ = 0;
    bool renderTexture_ = false;
    std::vector<uint8_t> pixels_ = {255, 255, 255, 255};
    uint64_t revision_ = 0;
};

}  // namespace eng
