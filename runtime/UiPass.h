// Screen-space drawing of the canvas: coloured or textured quads and triangles, and text from the
// distance-field font, in submission order (later on top). Coordinates are pixels, x right, y up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "runtime/Font.h"
#include "runtime/GlProgram.h"

namespace rt {

enum class TextAlign { Left, Center, Right };

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // `font` must outlive the pass.
    bool Init(const Font& font, std::string& error);
    void Begin(int screenWidth, int screenHeight);

    // Corners in order bottom-left, bottom-right, top-right, top-left, with their texture coordinates
    // (v down, as images are stored). `texture` 0 = plain colour.
    void Quad(const eng::Vec2 corners[4], const eng::Vec2 uvs[4], const eng::Color& color,
              unsigned texture = 0);
    void Rect(float x0, float y0, float x1, float y1, const eng::Color& color, unsigned texture = 0,
              float u0 = 0, float v0 = 1, float u1 = 1, float v1 = 0);
    void Triangle(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c, const eng::Color& color);
    // Text whose first baseline starts at (x, y); `outline` draws a dark rim for legibility over the
    // scene. Returns the drawn width.
    float Text(std::string_view utf8, float x, float y, float size, const eng::Color& color,
               TextAlign align = TextAlign::Left, bool outline = true);
    const Font& font() const { return *font_; }

    void Draw(unsigned framebuffer);
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float mode, softness, outlineWidth, outlineAlpha;
    };
    struct Batch {
        unsigned texture;
        size_t first;
        size_t count;
    };
    void Push(const Vertex (&v)[4], unsigned texture);

    const Font* font_ = nullptr;
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0, fontTexture_ = 0, white_ = 0;
    size_t capacity_ = 0;
    int width_ = 1, height_ = 1;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    int drawCalls_ = 0;
};

}  // namespace rt
