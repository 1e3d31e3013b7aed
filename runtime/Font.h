// A TrueType font baked into a signed-distance-field atlas, so one texture draws crisp text at any
// size. Covers Latin, Latin-1 and Cyrillic. Holds only glyph data and layout; the renderer uploads
// the atlas and draws the quads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, v down
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen at the baseline, y up, in bake pixels
    float advance = 0;
};

// One laid-out glyph quad in text-local pixels (origin at the first line's baseline, y up).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class Font {
public:
    // Loads and bakes; false with `error` when the file is missing or not a font.
    bool Load(const std::string& path, std::string& error);

    // The atlas: one byte a pixel, distance 0.5 = the glyph's edge.
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    // Distance-field spread in bake pixels (for the shader's edge width).
    float spread() const { return kPadding; }

    // Layout of UTF-8 text at `size` pixels per em line: '\n' breaks lines. Unknown characters draw
    // as '?'. Returns the text's width and height in pixels.
    void Layout(std::string_view utf8, float size, const std::function<void(const GlyphQuad&)>& emit) const;
    float MeasureWidth(std::string_view utf8, float size) const;
    float lineHeight(float size) const { return size * lineGap_; }
    float ascent(float size) const { return size * ascent_; }

    // The path of a Debian DejaVu font (fonts-dejavu-core), or of the project's own copy in content/fonts.
    static std::string FindDefault(bool bold);

private:
    static constexpr int kBakeSize = 48;
    static constexpr float kPadding = 6;

    const Glyph* Find(uint32_t codepoint) const;

    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> atlas_;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    float lineGap_ = 1.2f;  // line height per em
    float ascent_ = 0.8f;
};

// Decodes one UTF-8 code point at `i`, advancing it; malformed bytes decode as U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace rt
