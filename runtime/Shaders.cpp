/*
 * Holds the GLSL text of five vertex and fragment program pairs as string constants, some of which
 * SpritePass and UiPass hand to their program builder. The two mesh vertex stages share one macro
 * prefix, so skinning and instancing place a vertex identically in the shadow map and in the lit
 * view. Attribute locations, uniform names and the meaning of packed vector components form a
 * contract with the C++ side, whose vertex layouts and uniform lookups must change together with
 * the text here. Each vertex stage's outputs must also match the inputs of its fragment stage by
 * name and type.
 */
#include "runtime/Shaders.h"

namespace rt::shaders {

// Shared skinning and instancing front of the mesh programs.
#define ARENA_MESH_VERTEX_COMMON                                                 \
    "#version 330 core\n"                                                        \
    "layout(location=0) in vec3 aPos;\n"                                         \
    "layout(location=1) in vec3 aNormal;\n"                                      \
    "layout(location=2) in vec2 aUv;\n"                                          \
    "layout(location=3) in vec4 aColor;\n"                                       \
    "layout(location=4) in vec4 iModel0;\n"                                      \
    "layout(location=5) in vec4 iModel1;\n"                                      \
    "layout(location=6) in vec4 iModel2;\n"                                      \
    "layout(location=7) in vec4 iModel3;\n"                                      \
    "layout(location=8) in vec4 iAlbedo;\n"                                      \
    "layout(location=9) in vec4 iEmission;\n"                                    \
    "layout(location=10) in uvec4 aBones;\n"                                     \
    "layout(location=11) in vec4 aWeights;\n"                                    \
    "uniform int uSkinned;\n"                                                    \
    "uniform samplerBuffer uBoneTex;\n"                                          \
    "uniform int uBoneBase;\n"                                                   \
    "uniform int uBoneStride;\n"                                                 \
    "mat4 Bone(uint i) {\n"                                                      \
    "  int b = (uBoneBase + gl_InstanceID * uBoneStride + int(i)) * 4;\n"        \
    "  return mat4(texelFetch(uBoneTex, b), texelFetch(uBoneTex, b + 1),\n"      \
    "              texelFetch(uBoneTex, b + 2), texelFetch(uBoneTex, b + 3));\n" \
    "}\n"                                                                        \
    "mat4 SkinMatrix() {\n"                                                      \
    "  if (uSkinned == 0) return mat4(iModel0, iModel1, iModel2, iModel3);\n"    \
    "  return Bone(aBones.x) * aWeights.x + Bone(aBones.y) * aWeights.y +\n"     \
    "         Bone(aBones.z) * aWeights.z + Bone(aBones.w) * aWeights.w;\n"      \
    "}\n"

// The prefix supplies the version line, which has to come first, so this literal must not have its
// own. Each bone matrix takes four texels, one per column: with base 10, stride 20, instance 2 and
// bone 3, the fetch starts at (10 + 40 + 3) * 4 = 212. A skinned mesh ignores iModel0 to iModel3,
// so its bone matrices must already include the world placement. Weights are not normalised here
// and need to sum to 1.
const char* const kLitVertex = ARENA_MESH_VERTEX_COMMON R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec4 uTexST;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vEmission;
out vec4 vLightPos;
void main() {
  mat4 model = SkinMatrix();
  vec4 world = model * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  vColor = aColor * iAlbedo;
  vEmission = iEmission;
  vLightPos = uLightViewProj * world;
  gl_Position = uViewProj * world;
}
)";

// Shadow averages nine comparisons around the texel and returns fully lit outside the map; its
// bias grows from 0.0008 facing the light to 0.0025 at grazing angles. Back faces flip their
// normal, so both sides of a sheet are lit. Grid darkens lines at whole world units, and more
// strongly at every fourth. Albedo is converted to linear here, so uTex must return undecoded sRGB
// values. Fog is squared: with range 20 to 60, distance 40 gives 0.5 and mixes in 25 percent. The
// 0.001 floor avoids dividing by zero when start equals end.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vEmission;
in vec4 vLightPos;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform int uHasShadow;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;      // linear, like the other light colours
uniform vec2 uFogRange;      // start, end
uniform int uGrid;           // draw a soft world grid (ground materials)
out vec4 outColor;

float Shadow(vec3 n) {
  if (uHasShadow == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = max(0.0025 * (1.0 - dot(n, -uLightDir)), 0.0008);
  vec2 texel = 1.0 / vec2(textureSize(uShadow, 0));
  float s = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      s += texture(uShadow, vec3(p.xy + vec2(x, y) * texel, p.z - bias));
  return s / 9.0;
}

float Grid(vec2 w) {
  vec2 d = abs(fract(w) - 0.5);
  vec2 fw = fwidth(w) * 1.2;
  vec2 line = smoothstep(0.5 - fw, vec2(0.5), d);
  vec2 d4 = abs(fract(w / 4.0) - 0.5);
  vec2 line4 = smoothstep(0.5 - fw / 4.0, vec2(0.5), d4);
  return max(max(line.x, line.y) * 0.35, max(line4.x, line4.y) * 0.6);
}

void main() {
  vec4 albedo = texture(uTex, vUv) * vColor;
  if (albedo.a < 0.02) discard;
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uLightDir), 0.0) * Shadow(n);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  vec3 viewDir = normalize(uCameraPos - vWorld);
  float rim = pow(1.0 - max(dot(n, viewDir), 0.0), 3.0) * 0.25;
  vec3 base = pow(albedo.rgb, vec3(2.2));  // colours are authored in sRGB; light in linear space
  if (uGrid != 0) base = mix(base, base * 0.72, Grid(vWorld.xz));
  vec3 color = base * (ambient + uLightColor * diffuse) + rim * uSkyColor * base + vEmission.rgb;
  float fog = clamp((length(uCameraPos - vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  color = mix(color, uFogColor, fog * fog);
  outColor = vec4(pow(color, vec3(1.0 / 2.2)), albedo.a);
}
)";

// The light matrix must be the same one given to the lit program, because that program compares
// its own projected depth with what this stage rasterised.
const char* const kShadowVertex = ARENA_MESH_VERTEX_COMMON R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (SkinMatrix() * vec4(aPos, 1.0)); }
)";

// The rasteriser writes depth without help, so main stays empty. Albedo alpha is not consulted, so
// texels the lit stage discards still count as solid here.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The corner is rotated and scaled first, then spread along world x and z for a flat quad or along
// the camera's axes for a facing one. Size is the full edge length: size 2 without rotation puts
// corner (0.5, 0.5) one unit out on both axes. Texture coordinates come from the unrotated corner,
// so the image turns with the quad.
const char* const kSpriteVertex = R"(#version 330 core
layout(location=0) in vec2 aCorner;        // -0.5..0.5
layout(location=1) in vec4 iPosSize;       // world position, size
layout(location=2) in vec4 iColor;
layout(location=3) in vec2 iRotationMode;  // rotation in radians, mode (0 facing, 1 flat on the ground)
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  float c = cos(iRotationMode.x), s = sin(iRotationMode.x);
  vec2 k = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * iPosSize.w;
  vec3 world = iRotationMode.y > 0.5 ? iPosSize.xyz + vec3(k.x, 0.0, k.y)
                                     : iPosSize.xyz + uCamRight * k.x + uCamUp * k.y;
  vUv = aCorner + 0.5;
  vColor = iColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Without a texture, d is 0 at the centre and 1 at the middle of each edge. Alpha is full up to
// 0.55, half at 0.775 and gone at 1, so the quad's corners, at about 1.41, are discarded and a
// round shape remains.
const char* const kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uHasTex;
out vec4 outColor;
void main() {
  vec4 c = vColor;
  if (uHasTex != 0) {
    c *= texture(uTex, vUv);
  } else {
    float d = length(vUv - 0.5) * 2.0;
    c.a *= 1.0 - smoothstep(0.55, 1.0, d);
  }
  if (c.a < 0.01) discard;
  outColor = c;
}
)";

// No model matrix is applied, so vertices have to arrive in world coordinates.
const char* const kLineVertex = R"(#version 330 core
layout(location=0) in vec3 aPos;
layout(location=1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Maps pixels to clip space: on an 800 by 600 screen, (400, 150) becomes (0, -0.5). Both spaces
// have y up, so nothing is flipped. Depth is constant, which leaves overlap to draw order. aParams
// also carries the outline's width in z and its opacity in w.
const char* const kUiVertex = R"(#version 330 core
layout(location=0) in vec2 aPos;     // screen pixels, y up
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 aParams;  // x: mode (0 solid/texture, 1 distance-field text), y: edge softness
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vParams = aParams;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The outline uses the same ramp as the fill with its threshold lowered by vParams.z. With width
// 0.18, opacity 0.85 and softness 0.1, a sample of 0.4 gives fill 0 and outline about 0.83, so the
// pixel shows the dark rim. The 0.01 floor keeps the two smoothstep edges apart, since equal edges
// are undefined in GLSL.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTex;
out vec4 outColor;
void main() {
  if (vParams.x > 0.5) {
    // Distance-field text: 0.5 is the edge; a dark outline sits just outside it for readability.
    float d = texture(uTex, vUv).r;
    float w = max(vParams.y, 0.01);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outline = smoothstep(0.5 - vParams.z - w, 0.5 - vParams.z + w, d) * vParams.w;
    vec3 rgb = mix(vec3(0.05, 0.06, 0.09), vColor.rgb, fill);
    float a = max(fill, outline) * vColor.a;
    if (a < 0.01) discard;
    outColor = vec4(rgb, a);
  } else {
    vec4 c = texture(uTex, vUv) * vColor;
    if (c.a < 0.004) discard;
    outColor = c;
  }
}
)";

#undef ARENA_MESH_VERTEX_COMMON

}  // namespace rt::shaders
