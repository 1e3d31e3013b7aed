/*
 * Turns a TrueType file into one atlas of signed-distance glyphs and lays text out from it. Load
 * must succeed first: it bakes a fixed list of code points at kBakeSize and records advances,
 * quads and atlas coordinates in bake pixels. Layout and MeasureWidth then share one walk:
 * DecodeUtf8 yields a code point, Find maps it to a glyph or to '?', and the pen moves by the
 * advance scaled to the wanted size. No GL call is made here.
 */
#include "runtime/Font.h"

#include "engine/platform/ContentFolder.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace rt {

// The caller must pass i < s.size(), since the first byte is read unchecked. The lead byte gives
// the number of continuation bytes and the top bits; each continuation adds six more. For C3 A9,
// cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call starts on it and a broken sequence
        // cannot swallow the character after it.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::string Font::FindDefault(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    const std::string candidates[] = {
        (eng::ContentFolder::Get() / "fonts" / file).string(),
        std::string("/usr/share/fonts/truetype/dejavu/") + file,
    };
    for (const auto& c : candidates)
        if (std::filesystem::exists(c)) return c;
    // Neither file exists: the system path is returned anyway, so that Load fails with a message
    // naming it.
    return candidates[1];
}

bool Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font '" + path + "' not found";
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // stb_truetype trusts its input: check the file's signature before handing it over. Fonts come
    // from the system's font package or the project's content, never from players.
    auto tag = [&](std::array<unsigned char, 4> t) {
        return data.size() >= 12 && std::equal(t.begin(), t.end(), data.begin());
    };
    const bool signature = tag({0, 1, 0, 0}) || tag({'t', 'r', 'u', 'e'}) || tag({'O', 'T', 'T', 'O'}) ||
                           tag({'t', 't', 'c', 'f'});
    // A bad signature gives -1, which short-circuits the test below before stb_truetype parses
    // anything. In a collection ('ttcf') index 0 picks the first font.
    const int offset = signature ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    stbtt_fontinfo info;
    if (offset < 0 || stbtt_InitFont(&info, data.data(), offset) == 0) {
        error = "'" + path + "' is not a TrueType font";
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Metrics are stored as fractions of the text size, so lineHeight and ascent only multiply.
    // Descent is negative below the baseline, hence the subtraction; a font with gap 0 gets a line
    // height of exactly 1.0.
    ascent_ = static_cast<float>(ascent) * scale / kBakeSize;
    lineGap_ = static_cast<float>(ascent - descent + gap) * scale / kBakeSize;

    std::vector<uint32_t> codepoints;
    for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
    for (uint32_t c = 0xA0; c < 0x180; ++c) codepoints.push_back(c);
    for (uint32_t c = 0x400; c < 0x460; ++c) codepoints.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x2190u,
                       0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2665u, 0xFFFDu})
        codepoints.push_back(c);

    // Shelf packing into a square atlas.
    atlasWidth_ = 1024;
    atlasHeight_ = 1024;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * atlasHeight_, 0);
    // The pen starts one pixel in and leaves one pixel between glyphs, so linear filtering at a
    // quad's edge does not pick up a neighbour.
    int penX = 1, penY = 1, shelf = 0;
    const auto pad = static_cast<int>(kPadding);
    for (uint32_t cp : codepoints) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        // Index 0 means the font lacks the character; leaving it out lets Find fall back to '?'.
        // The '?' itself is kept regardless, as that fallback depends on it.
        if (index == 0 && cp != '?') continue;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &adv, &lsb);
        Glyph g;
        g.advance = static_cast<float>(adv) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The edge is stored as 128 and the value changes by 128 / 6, about 21.3, per pixel, so it
        // reaches 0 six pixels outside the outline, just at the padding's limit. A glyph with no
        // outline, such as a space, returns null and keeps only its advance.
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, pad, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
        if (sdf != nullptr) {
            // Starts a new shelf below the tallest glyph of the current one. With penX 1000 and w
            // 40, 1041 exceeds 1024, so the glyph moves to the next row.
            if (penX + w + 1 > atlasWidth_) {
                penX = 1;
                penY += shelf + 1;
                shelf = 0;
            }
            if (penY + h + 1 > atlasHeight_) {
                stbtt_FreeSDF(sdf, nullptr);
                break;  // atlas full: the rest draw as '?'
            }
            for (int y = 0; y < h; ++y)
                std::copy_n(sdf + static_cast<ptrdiff_t>(y) * w, w,
                            atlas_.begin() + static_cast<ptrdiff_t>(penY + y) * atlasWidth_ + penX);
            stbtt_FreeSDF(sdf, nullptr);
            g.u0 = static_cast<float>(penX) / atlasWidth_;
            g.v0 = static_cast<float>(penY) / atlasHeight_;
            g.u1 = static_cast<float>(penX + w) / atlasWidth_;
            g.v1 = static_cast<float>(penY + h) / atlasHeight_;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            // stb_truetype measures yoff downwards from the baseline to the bitmap's top, while
            // quads run upwards. With yoff -36 and h 40, y1 is 36 and y0 is -4.
            g.y0 = static_cast<float>(-(yoff + h));
            g.y1 = static_cast<float>(-yoff);
            penX += w + 1;
            shelf = std::max(shelf, h);
        }
        glyphs_[cp] = g;
    }
    return true;
}

const Glyph* Font::Find(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

void Font::Layout(std::string_view utf8, float size,
                  const std::function<void(const GlyphQuad&)>& emit) const {
    const float k = size / kBakeSize;
    float x = 0, y = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\n') {
            x = 0;
            y -= lineHeight(size);
            continue;
        }
        const Glyph* g = Find(cp);
        if (g == nullptr) continue;
        // Glyphs without a bitmap have a zero-width quad: nothing is emitted, but the pen still
        // advances.
        if (g->x1 > g->x0) {
            emit(GlyphQuad{x + g->x0 * k, y + g->y0 * k, x + g->x1 * k, y + g->y1 * k, g->u0, g->v0, g->u1,
                           g->v1});
        }
        x += g->advance * k;
    }
}

// Must advance the pen exactly as Layout does, or centred and right-aligned text drifts. The
// result is the widest line; the last max counts a final line that has no '\n' after it.
float Font::MeasureWidth(std::string_view utf8, float size) const {
    const float k = size / kBakeSize;
    float x = 0, best = 0;
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = DecodeUtf8(utf8, i);
        if (cp == '\n') {
            best = std::max(best, x);
            x = 0;
            continue;
        }
        if (const Glyph* g = Find(cp)) x += g->advance * k;
    }
    return std::max(best, x);
}

}  // namespace rt
