// Turns the scene's canvases into canvas-pass quads: images (plain, sprite, horizontal, vertical and
// radial fills) and text labels with their alignment, in the UI's draw order (canvases by sorting
// order, then hierarchy order under each canvas: later is on top).
#pragma once

#include <functional>

namespace eng {
class Sprite;
}

namespace rt {

class UiPass;

// Gives the GL texture (and the sprite's rectangle in it, as uv min/max) for a sprite; 0 for none.
using SpriteTextureFn = std::function<unsigned(const eng::Sprite&, float (&uv)[4])>;

void DrawCanvases(UiPass& ui, const SpriteTextureFn& spriteTexture);

}  // namespace rt
