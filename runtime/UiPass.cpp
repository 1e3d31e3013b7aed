/*
 * Turns rectangles, triangles and text into one list of triangle vertices, with batches that
 * record which texture each stretch uses. Init must succeed first; each frame then calls Begin,
 * the shape methods and Draw. All shapes pass through Push, which fixes their order, and Draw
 * uploads the list once and replays the batches in that order. Solid shapes sample a white
 * texture, so they share the shader path of images.
 */
#include "runtime/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "runtime/GlUtil.h"
#include "runtime/Shaders.h"

namespace rt {

UiPass::~UiPass() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    if (fontTexture_ != 0) glDeleteTextures(1, &fontTexture_);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

bool UiPass::Init(const Font& font, std::string& error) {
    font_ = &font;
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mode)));

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Atlas rows are tightly packed bytes. Under the default alignment of 4, a row 10 pixels wide
    // would be read as 12 bytes and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    white_ = CreateSolidTexture(0xFFFFFFFFu);
    return true;
}

void UiPass::Begin(int screenWidth, int screenHeight) {
    // The shader divides by the screen size, so a minimised window of size 0 must not reach it.
    width_ = std::max(screenWidth, 1);
    height_ = std::max(screenHeight, 1);
    vertices_.clear();
    batches_.clear();
    drawCalls_ = 0;
}

// Extends the last batch only when the texture matches. Textures A, A, B, A give three batches,
// because merging the final A into the first would draw it beneath B.
void UiPass::Push(const Vertex (&v)[4], unsigned texture) {
    if (batches_.empty() || batches_.back().texture != texture)
        batches_.push_back({texture, vertices_.size(), 0});
    // Splits the quad along the diagonal from corner 0 to corner 2, giving six vertices and no
    // index buffer.
    for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(v[k]);
    batches_.back().count += 6;
}

void UiPass::Quad(const eng::Vec2 corners[4], const eng::Vec2 uvs[4], const eng::Color& c, unsigned texture) {
    Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, c.r, c.g, c.b, c.a, 0, 0, 0, 0};
    Push(v, texture != 0 ? texture : white_);
}

void UiPass::Rect(float x0, float y0, float x1, float y1, const eng::Color& c, unsigned texture, float u0,
                  float v0, float u1, float v1) {
    const eng::Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const eng::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(p, uv, c, texture);
}

void UiPass::Triangle(const eng::Vec2& a, const eng::Vec2& b, const eng::Vec2& c, const eng::Color& k) {
    // A degenerate quad keeps one vertex layout for everything.
    const eng::Vec2 p[4] = {a, b, c, c};
    const eng::Vec2 uv[4] = {};
    Quad(p, uv, k, 0);
}

float UiPass::Text(std::string_view utf8, float x, float y, float size, const eng::Color& c, TextAlign align,
                   bool outline) {
    const float width = font_->MeasureWidth(utf8, size);
    // Text 100 pixels wide and centred on x 400 starts at 350; right-aligned, it starts at 300.
    if (align == TextAlign::Center) x -= width * 0.5f;
    if (align == TextAlign::Right) x -= width;
    // The distance field's edge band shrinks on screen as the text gets smaller.
    const float softness = std::clamp(0.7f / (size * 0.25f), 0.02f, 0.25f);
    const float rim = outline ? std::clamp(0.18f, 0.05f, 0.3f) : 0.0f;
    font_->Layout(utf8, size, [&](const GlyphQuad& q) {
        // The bottom edge y0 takes v1 because v runs down the atlas while screen y runs up.
        Vertex v[4] = {
            {x + q.x0, y + q.y0, q.u0, q.v1, c.r, c.g, c.b, c.a, 1, softness, rim, outline ? 0.85f : 0},
            {x + q.x1, y + q.y0, q.u1, q.v1, c.r, c.g, c.b, c.a, 1, softness, rim, outline ? 0.85f : 0},
            {x + q.x1, y + q.y1, q.u1, q.v0, c.r, c.g, c.b, c.a, 1, softness, rim, outline ? 0.85f : 0},
            {x + q.x0, y + q.y1, q.u0, q.v0, c.r, c.g, c.b, c.a, 1, softness, rim, outline ? 0.85f : 0},
        };
        Push(v, fontTexture_);
    });
    return width;
}

void UiPass::Draw(unsigned framebuffer) {
    if (vertices_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so coverage accumulates properly: alpha 0.5 over an empty
    // target leaves 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(program_.Uniform("uTex"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    StreamUpload(GL_ARRAY_BUFFER, capacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    // Puts back the state SpritePass also leaves behind: no blending, with depth test and culling
    // on.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

}  // namespace rt
