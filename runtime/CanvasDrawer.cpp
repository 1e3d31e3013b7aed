/*
 * Walks each active canvas's transform tree from the root down and turns what it finds into quads,
 * triangles and text lines on the canvas pass. DrawTree takes an object's world corners and hands
 * them to the fill or text function that suits each component, then goes on to the children, so a
 * child covers its parent. DrawText gets its lines from WrapLines and works out the baselines
 * itself. Positions have y pointing up, while a texture's v grows downwards, which is why the uv
 * pairs look swapped beside the corners.
 */
#include "runtime/CanvasDrawer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "runtime/UiPass.h"

namespace rt {
namespace {

using eng::Vec2;
using eng::Vec3;

Vec2 XY(const Vec3& v) {
    return {v.x, v.y};
}
Vec2 Lerp2(Vec2 a, Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// In the order GetWorldCorners gives them. The quads go round the other way (bl, br, tr, tl), so
// the corners are always picked by name.
struct Corners {
    Vec2 bl, tl, tr, br;
};

// Cuts the rectangle and its uv range by the same fraction, so a partly filled picture is cropped
// rather than squeezed. `uv` holds u0, v0 (top), u1, v1 (bottom).
void DrawFilledLinear(UiPass& ui, const Corners& c, const eng::Image& img, const eng::Color& color,
                      unsigned tex, const float (&uv)[4]) {
    const float f = img.fillAmount();
    if (f <= 0) return;
    Vec2 p[4] = {c.bl, c.br, c.tr, c.tl};
    Vec2 t[4] = {{uv[0], uv[3]}, {uv[2], uv[3]}, {uv[2], uv[1]}, {uv[0], uv[1]}};
    if (img.fillMethod == eng::FillMethod::Horizontal) {
        if (img.fillOrigin == 0) {  // from the left edge
            p[1] = Lerp2(c.bl, c.br, f);
            p[2] = Lerp2(c.tl, c.tr, f);
            // With u from 0.25 to 0.75 and half filled, the right edge moves to u = 0.5.
            t[1].x = t[2].x = uv[0] + (uv[2] - uv[0]) * f;
        } else {
            p[0] = Lerp2(c.br, c.bl, f);
            p[3] = Lerp2(c.tr, c.tl, f);
            t[0].x = t[3].x = uv[2] - (uv[2] - uv[0]) * f;
        }
    } else {
        if (img.fillOrigin == 0) {  // from the bottom edge
            p[3] = Lerp2(c.bl, c.tl, f);
            p[2] = Lerp2(c.br, c.tr, f);
            // The bottom edge stays at v1. With v from 0 to 1 and a quarter filled, the upper edge
            // samples v = 1 + (0 - 1) * 0.25 = 0.75.
            t[3].y = t[2].y = uv[3] + (uv[1] - uv[3]) * f;
        } else {
            p[0] = Lerp2(c.tl, c.bl, f);
            p[1] = Lerp2(c.tr, c.br, f);
            t[0].y = t[1].y = uv[1] - (uv[1] - uv[3]) * f;
        }
    }
    ui.Quad(p, t, color, tex);
}

// Builds the fill as a fan of plain-coloured triangles round the centre, with the outer points
// running along the rectangle's edge.
void DrawFilledRadial(UiPass& ui, const Corners& c, const eng::Image& img, const eng::Color& color) {
    const float f = img.fillAmount();
    if (f <= 0) return;
    const Vec2 centre = Lerp2(c.bl, c.tr, 0.5f);
    // The half axes are kept as vectors, not lengths, so the fan follows a rotated rectangle.
    const Vec2 ax = Lerp2(Vec2{}, Vec2{c.br.x - c.bl.x, c.br.y - c.bl.y}, 0.5f);  // half width
    const Vec2 ay = Lerp2(Vec2{}, Vec2{c.tl.x - c.bl.x, c.tl.y - c.bl.y}, 0.5f);  // half height
    // Start angle per origin: bottom, right, top, left; angles measured from +x, counter-clockwise.
    const float starts[4] = {-90, 0, 90, 180};
    // The clamp keeps an origin outside 0..3 from reading past the table.
    const float start = starts[std::clamp(img.fillOrigin, 0, 3)] * eng::kPi / 180;
    const float sweep = f * 2 * eng::kPi * (img.fillClockwise ? -1.0f : 1.0f);
    // A full turn takes 48 steps of 7.5 degrees, a quarter takes 12; a thin slice still gets 3.
    const int segments = std::max(3, static_cast<int>(std::ceil(48 * f)));
    auto point = [&](float a) {
        // Reach the rectangle's edge: scale the unit direction so the larger component touches 1.
        const float cx = std::cos(a), cy = std::sin(a);
        // The larger of the two is at least about 0.707, so this never divides by zero. At 45
        // degrees k is about 1.414, which lands on the corner.
        const float k = 1.0f / std::max(std::fabs(cx), std::fabs(cy));
        return Vec2{centre.x + (ax.x * cx + ay.x * cy) * k, centre.y + (ax.y * cx + ay.y * cy) * k};
    };
    Vec2 prev = point(start);
    for (int i = 1; i <= segments; ++i) {
        const Vec2 next = point(start + sweep * static_cast<float>(i) / static_cast<float>(segments));
        ui.Triangle(centre, prev, next, color);
        prev = next;
    }
}

void DrawText(UiPass& ui, const Corners& c, const eng::Text& label, const eng::RectTransform& rt) {
    if (label.text.empty()) return;
    const eng::UiRect r = rt.rect();
    const float width = std::hypot(c.br.x - c.bl.x, c.br.y - c.bl.y);
    // Ratio of the drawn width to the rectangle's own width, so the font grows with whatever scale
    // the canvas applies. A rectangle without width keeps the font size as it is.
    const float scale = r.width > 0 ? width / r.width : 1.0f;
    const float size = static_cast<float>(label.fontSize) * scale;
    const Font& font = ui.font();
    // Kept between calls to reuse its memory. The views point into label.text and are replaced at
    // the next label.
    static thread_local std::vector<std::string_view> lines;
    WrapLines(font, label.text, size, width, lines);
    const int count = static_cast<int>(lines.size());
    const float lineHeight = font.lineHeight(size);
    const float blockHeight = lineHeight * static_cast<float>(count - 1) + font.ascent(size);
    // The alignment counts row by row: 5 gives column 2 and row 1, the middle right.
    const int a = static_cast<int>(label.alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float left = std::min(c.bl.x, c.tl.x), right = std::max(c.br.x, c.tr.x);
    const float bottom = std::min(c.bl.y, c.br.y), top = std::max(c.tl.y, c.tr.y);
    float y = top - font.ascent(size);
    // `y` is the first line's baseline. With the edges at 100 and 0, line height 20, ascent 16 and
    // two lines, the block is 36 high and the baselines fall at 52 and 32.
    if (row == 1) y = (top + bottom) * 0.5f + blockHeight * 0.5f - font.ascent(size);
    // The last baseline stays a quarter of the font size above the bottom edge, leaving room for
    // descenders.
    if (row == 2) y = bottom + lineHeight * static_cast<float>(count - 1) + size * 0.25f;
    // Each line keeps the label's horizontal alignment.
    const float x = column == 0 ? left : column == 1 ? (left + right) * 0.5f : right;
    for (std::string_view line : lines) {
        ui.Text(line, x, y, size, label.color,
                column == 0   ? TextAlign::Left
                : column == 1 ? TextAlign::Center
                              : TextAlign::Right);
        y -= lineHeight;
    }
}

void DrawTree(UiPass& ui, eng::Transform& t, const SpriteTextureFn& spriteTexture) {
    eng::SceneObject& obj = t.object();
    // Returning here skips the whole subtree. An object without a RectTransform draws nothing, but
    // its children are still visited.
    if (!obj.activeInHierarchy()) return;
    if (auto* rt = obj.GetComponent<eng::RectTransform>()) {
        Vec3 w[4];
        rt->GetWorldCorners(w);  // bottom-left, top-left, top-right, bottom-right
        const Corners c{XY(w[0]), XY(w[1]), XY(w[2]), XY(w[3])};
        for (const auto& comp : obj.components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (auto* img = dynamic_cast<eng::Image*>(comp.get())) {
                const eng::Color color = img->color;
                if (color.a <= 0) continue;
                float uv[4] = {0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)
                unsigned tex = 0;
                // The callback narrows `uv` to the sprite's rectangle; without a sprite the quad
                // has texture 0 and the full range.
                if (img->sprite() && spriteTexture) tex = spriteTexture(*img->sprite(), uv);
                if (img->type == eng::ImageType::Filled && img->fillMethod == eng::FillMethod::Radial360) {
                    DrawFilledRadial(ui, c, *img, color);
                } else if (img->type == eng::ImageType::Filled) {
                    DrawFilledLinear(ui, c, *img, color, tex, uv);
                } else {
                    const Vec2 p[4] = {c.bl, c.br, c.tr, c.tl};
                    const Vec2 t4[4] = {{uv[0], uv[3]}, {uv[2], uv[3]}, {uv[2], uv[1]}, {uv[0], uv[1]}};
                    ui.Quad(p, t4, color, tex);
                }
            } else if (auto* label = dynamic_cast<eng::Text*>(comp.get())) {
                DrawText(ui, c, *label, *rt);
            }
        }
    }
    for (eng::Transform* child : t.children()) DrawTree(ui, *child, spriteTexture);
}

}  // namespace

void WrapLines(const Font& font, std::string_view text, float size, float width,
               std::vector<std::string_view>& out) {
    out.clear();
    size_t start = 0;
    // `<=` rather than `<`: an empty text gives one empty line, and a text ending in a line break
    // gives an empty last line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view rest = text.substr(start, end - start);
        // A width of zero or less turns wrapping off.
        while (width > 0 && font.MeasureWidth(rest, size) > width) {
            // The longest run of whole words that fits, else the first word alone.
            size_t cut = std::string_view::npos;
            for (size_t space = rest.find(' '); space != std::string_view::npos;
                 space = rest.find(' ', space + 1)) {
                if (font.MeasureWidth(rest.substr(0, space), size) > width) break;
                cut = space;
            }
            if (cut == std::string_view::npos) cut = rest.find(' ');
            // No space left to break at: the word stays whole, and without this break the loop
            // would not end.
            if (cut == std::string_view::npos) break;
            out.push_back(rest.substr(0, cut));
            // Drops the space at the break, so each pass shortens `rest`. At 10 pixels a character
            // and a width of 50, "aa bb cc" becomes "aa bb" and "cc".
            rest = rest.substr(cut + 1);
        }
        out.push_back(rest);
        start = end + 1;
    }
}

void DrawCanvases(UiPass& ui, const SpriteTextureFn& spriteTexture) {
    for (eng::Canvas* canvas : eng::Canvas::ActiveCanvases())
        DrawTree(ui, canvas->transform(), spriteTexture);
}

}  // namespace rt
