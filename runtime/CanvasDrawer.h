// Turns the scene's canvases into canvas-pass quads: images (plain, sprite, horizontal, vertical and
// radial fills) and text labels with their alignment, in the UI's draw order (canvases by sorting
// order, then hierarchy order under each canvas: later is on top).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace eng {
class Sprite;
}

namespace rt {

class Font;
class UiPass;

// Gives the GL texture (and the sprite's rectangle in it, as uv min/max) for a sprite; 0 for none.
using SpriteTextureFn = std::function<unsigned(const eng::Sprite&, float (&uv)[4])>;

void DrawCanvases(UiPass& ui, const SpriteTextureFn& spriteTexture);

// A label's lines at `size` in a rectangle `width` pixels wide: its own line breaks, and breaks at
// spaces wherever a line would run wider (a word wider than the rectangle keeps a line of its own).
// The views point into `text`; `out` is cleared first.
void WrapLines(const Font& font, std::string_view text, float size, float width,
               std::vector<std::string_view>& out);

}  // namespace rt
