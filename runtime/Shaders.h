// GLSL sources of the renderer's programs (OpenGL 3.3 core).
#pragma once

namespace rt::shaders {

// Lit meshes, instanced, optionally skinned; shadowed by one directional light; hemispheric ambient;
// albedo colour x texture (offset and scale) x vertex colour, plus emission; distance fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Depth only, for the shadow map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// Camera-facing quads for particles and flat ground decals.
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
// Unlit coloured triangles in world space (line renderers' ribbons).
extern const char* const kLineVertex;
extern const char* const kLineFragment;
// Screen-space quads of the canvas: solid, textured, or signed-distance text with an outline.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace rt::shaders
