// The render area's types in the registry: renderers, cameras and lights, and the assets they use:
//   meshes     {"kind": "mesh", "builder": "Capsule", "radius": 0.5, "height": 2} (MeshBuilder shapes
//              and the stickman; every size optional, defaults as in MeshBuilder.h);
//   materials  {"kind": "material", "name": "Red", "shader": "Standard", "colors": {"_Color": [1, 0, 0]},
//              "floats": {"_Glossiness": 0.5}, "textures": {"_MainTex": {"texture": {"asset": "a.png"},
//              "offset": [0, 0], "scale": [1, 1]}}, "keywords": ["_EMISSION"]};
//   textures   PNG files, decoded with stb_image (rows stored bottom to top, as Texture keeps them);
//   sprites    {"kind": "sprite", "name": "Icon", "texture": {"asset": "ui/atlas.png"},
//              "rect": [x, y, width, height], "pivot": [0.5, 0.5]} (no rect: the whole texture).
#include <cmath>
#include <limits>

#include <stb_image.h>

#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/JsonIO.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Stickman.h"
#include "engine/render/Texture.h"

namespace eng {

// The strings are given apart from the C++ names, so renaming an enumerator does not change the
// name it is registered under.
void Describe(EnumInfo<CameraProjection>& e) {
    e.Value("Perspective", CameraProjection::Perspective)
        .Value("Orthographic", CameraProjection::Orthographic);
}
void Describe(EnumInfo<CameraClear>& e) {
    e.Value("SolidColor", CameraClear::SolidColor).Value("DepthOnly", CameraClear::DepthOnly);
    e.Value("Nothing", CameraClear::Nothing);
}
void Describe(TypeInfo<ViewportRect>& t) {
    t.Field("x", &ViewportRect::x);
    t.Field("y", &ViewportRect::y);
    t.Field("width", &ViewportRect::width);
    t.Field("height", &ViewportRect::height);
}
void Describe(TypeInfo<SpriteRect>& t) {
    t.Field("x", &SpriteRect::x);
    t.Field("y", &SpriteRect::y);
    t.Field("width", &SpriteRect::width);
    t.Field("height", &SpriteRect::height);
}

namespace {

// Reads `member` of `j` (when present) into `out` through the registry's value rules.
template <class T>
bool Member(JsonReader& values, const Json& j, const char* member, T& out) {
    // An absent member is a success that leaves `out` alone, so the caller's initial value serves
    // as the default.
    auto it = j.find(member);
    if (it == j.end()) return true;
    values.PushMember(member);
    bool ok = values.Read(*TypeOf<T>(), &out, *it);
    // On failure the member stays on the reader's path, so callers give up at once instead of
    // reading on.
    if (ok) values.PopMember();
    return ok;
}

// Reports a failure at `member` and restores the path afterwards. An empty name means the path
// already points at the refused value. The result is false in each case, so a check can return the
// call directly.
bool Refuse(JsonReader& values, const std::string& member, const std::string& what) {
    if (!member.empty()) values.PushMember(member);
    values.Fail(what);
    if (!member.empty()) values.PopMember();
    return false;
}

// Every key of the file is one of `keys` (besides "kind").
bool OnlyKeys(JsonReader& values, const Json& j, std::initializer_list<const char*> keys,
              const std::string& what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A misspelt key such as "raduis" stops the load here; otherwise Member would not find
        // "radius" and the default would stand unnoticed.
        bool ok = it.key() == "kind";
        for (const char* k : keys) ok = ok || it.key() == k;
        if (!ok) return Refuse(values, it.key(), "unknown key in a " + what);
    }
    return true;
}

// Both ends are allowed, and infinities and NaN are refused. With 1e-4 to 10000, a radius of 0
// fails and 10000 passes.
bool InRange(JsonReader& values, const char* member, float v, float lo, float hi) {
    if (std::isfinite(v) && v >= lo && v <= hi) return true;
    return Refuse(values, member, "must be " + Value(lo).ToString() + " to " + Value(hi).ToString());
}
bool InRange(JsonReader& values, const char* member, int v, int lo, int hi) {
    if (v >= lo && v <= hi) return true;
    return Refuse(values, member, "must be " + std::to_string(lo) + " to " + std::to_string(hi));
}

// Builds a mesh in three steps per shape: adjust the shape's own defaults where they differ, read
// and check the members it accepts, then call the builder. A refused description gives null before
// anything is built.
std::shared_ptr<const Mesh> ReadMesh(JsonReader& values, const Json& j) {
    constexpr float kBig = 10000.0f;
    auto it = j.find("builder");
    if (it == j.end() || !it->is_string())
        return Refuse(values, "builder", "a mesh names its \"builder\""), nullptr;
    const std::string builder = it->get<std::string>();
    std::string name = builder;
    // Defaults shared by the shapes; a branch that needs others sets them before calling `read`,
    // which captures these variables by reference.
    float radius = 0.5f, height = 2.0f, width = 10.0f, depth = 10.0f;
    Vec3 size{1, 1, 1};
    int segments = 24, rings = 16, subdivisions = 1;
    Mesh mesh;
    // Tries every size whatever the shape. OnlyKeys runs first and admits just the shape's own
    // keys, so a size it does not list cannot be present and keeps its default: a Sphere with
    // "width" is refused.
    auto read = [&](std::initializer_list<const char*> keys) {
        return OnlyKeys(values, j, keys, builder + " mesh") && Member(values, j, "name", name) &&
               Member(values, j, "radius", radius) && Member(values, j, "height", height) &&
               Member(values, j, "width", width) && Member(values, j, "depth", depth) &&
               Member(values, j, "size", size) && Member(values, j, "segments", segments) &&
               Member(values, j, "rings", rings) && Member(values, j, "subdivisions", subdivisions);
    };
    // Limits keep every shape within a mesh's 16-bit indices.
    auto round = [&] {
        // Checks the same four values for each round shape, including those it does not take: a
        // Cone has no "rings", so the default 16 passes.
        return InRange(values, "radius", radius, 1e-4f, kBig) &&
               InRange(values, "height", height, 1e-4f, kBig) &&
               InRange(values, "segments", segments, 3, 128) && InRange(values, "rings", rings, 2, 128);
    };
    if (builder == "Box") {
        if (!read({"builder", "name", "size"})) return nullptr;
        // The smallest side meets the lower limit and the largest the upper, which covers the
        // third: {1, 0, 1} fails because its smallest side is 0.
        if (!InRange(values, "size", std::fmin(size.x, std::fmin(size.y, size.z)), 1e-4f, kBig) ||
            !InRange(values, "size", std::fmax(size.x, std::fmax(size.y, size.z)), 1e-4f, kBig))
            return nullptr;
        mesh = MeshBuilder::Box(size);
    } else if (builder == "Sphere") {
        if (!read({"builder", "name", "radius", "segments", "rings"}) || !round()) return nullptr;
        mesh = MeshBuilder::Sphere(radius, segments, rings);
    } else if (builder == "Capsule") {
        // Set before `read`, so the file can still override them; after it, they would overwrite
        // what the file gave.
        segments = 16, rings = 8;
        if (!read({"builder", "name", "radius", "height", "segments", "rings"}) || !round()) return nullptr;
        mesh = MeshBuilder::Capsule(radius, height, segments, rings);
    } else if (builder == "Cylinder") {
        if (!read({"builder", "name", "radius", "height", "segments"}) || !round()) return nullptr;
        mesh = MeshBuilder::Cylinder(radius, height, segments);
    } else if (builder == "Cone") {
        height = 1.0f;
        if (!read({"builder", "name", "radius", "height", "segments"}) || !round()) return nullptr;
        mesh = MeshBuilder::Cone(radius, height, segments);
    } else if (builder == "Plane") {
        if (!read({"builder", "name", "width", "depth", "subdivisions"}) ||
            !InRange(values, "width", width, 1e-4f, kBig) || !InRange(values, "depth", depth, 1e-4f, kBig) ||
            !InRange(values, "subdivisions", subdivisions, 1, 200))
            return nullptr;
        mesh = MeshBuilder::Plane(width, depth, subdivisions);
    } else if (builder == "Octahedron") {
        if (!read({"builder", "name", "radius"}) || !InRange(values, "radius", radius, 1e-4f, kBig))
            return nullptr;
        mesh = MeshBuilder::Octahedron(radius);
    } else if (builder == "Stickman") {
        // The stickman has no sizes, so a "height" here is refused as an unknown key.
        if (!read({"builder", "name"})) return nullptr;
        mesh = *Stickman::CreateMesh();
    } else {
        return Refuse(values, "builder",
                      "unknown mesh builder '" + builder +
                          "' (Box, Sphere, Capsule, Cylinder, Cone, Plane, Octahedron, Stickman)"),
               nullptr;
    }
    // Set after the build, because the assignments above replace the whole mesh. Without a "name"
    // it is the builder's, such as "Box".
    mesh.name = name;
    return std::make_shared<const Mesh>(std::move(mesh));
}

// Fills a new material from its plain members first, then from three objects keyed by shader
// property name, then from the keywords. An entry that cannot be read inside those objects drops
// the half-filled material and returns null.
std::shared_ptr<const Material> ReadMaterial(JsonReader& values, const Json& j) {
    auto m = std::make_shared<Material>();
    if (!OnlyKeys(values, j, {"name", "shader", "colors", "floats", "textures", "keywords"}, "material") ||
        !Member(values, j, "name", m->name) || !Member(values, j, "shader", m->shader))
        return nullptr;
    auto object = [&](const char* member) -> const Json* {
        auto it = j.find(member);
        if (it == j.end()) return nullptr;
        if (!it->is_object()) {
            Refuse(values, member, "expected an object of shader property names, got " + DescribeJson(*it));
            return nullptr;
        }
        return &*it;
    };
    if (const Json* colors = object("colors")) {
        // Pushed so that a bad entry is reported under its group, as colors then _Color; Member
        // adds the second part.
        values.PushMember("colors");
        for (auto it = colors->begin(); it != colors->end(); ++it) {
            Color c;
            // The key comes from the object itself, so Member finds it and `c` is set whenever
            // this succeeds.
            if (!Member(values, *colors, it.key().c_str(), c)) return nullptr;
            m->SetColor(it.key(), c);
        }
        values.PopMember();
    }
    if (const Json* floats = object("floats")) {
        values.PushMember("floats");
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            float f = 0;
            if (!Member(values, *floats, it.key().c_str(), f)) return nullptr;
            m->SetFloat(it.key(), f);
        }
        values.PopMember();
    }
    if (const Json* textures = object("textures")) {
        values.PushMember("textures");
        for (auto it = textures->begin(); it != textures->end(); ++it) {
            // The slot's name is pushed by hand because a slot is read member by member, not as
            // one registered value. It is popped at the end of each pass, or the next slot would
            // be reported beneath this one.
            values.PushMember(it.key());
            const Json& slot = it.value();
            if (!slot.is_object())
                return Refuse(values, "", "expected a texture slot object, got " + DescribeJson(slot)),
                       nullptr;
            if (!OnlyKeys(values, slot, {"texture", "offset", "scale"}, "texture slot")) return nullptr;
            std::shared_ptr<const Texture> tex;
            // These defaults leave the texture unshifted and unscaled; a slot may give just an
            // offset or scale, and `tex` then stays null.
            Vec2 offset{0, 0}, scale{1, 1};
            if (!Member(values, slot, "texture", tex) || !Member(values, slot, "offset", offset) ||
                !Member(values, slot, "scale", scale))
                return nullptr;
            m->SetTexture(it.key(), std::move(tex));
            m->SetTextureOffset(it.key(), offset);
            m->SetTextureScale(it.key(), scale);
            values.PopMember();
        }
        values.PopMember();
    }
    std::vector<std::string> keywords;
    if (!Member(values, j, "keywords", keywords)) return nullptr;
    for (const std::string& k : keywords) m->EnableKeyword(k);
    return m;
}

// Decodes an image file into a texture of four bytes per pixel, named after the file. On failure
// it fills `error` and returns null.
std::shared_ptr<const Texture> ReadPng(const std::string& file, std::string& error) {
    int w = 0, h = 0, n = 0;
    // The last argument asks stb for four channels whatever the file holds, so a row is w * 4
    // bytes; `n` gets the file's own channel count, which is not used.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = std::string("cannot decode the image: ") + stbi_failure_reason();
        return nullptr;
    }
    // Checked before the second buffer is allocated: at the limit, 16384 x 16384 x 4 bytes is
    // already 1 GiB. The decoded data must be freed on this path too.
    if (w > 16384 || h > 16384) {
        stbi_image_free(data);
        error = "image larger than 16384 pixels on a side";
        return nullptr;
    }
    // stb gives rows top to bottom; textures keep row 0 at the bottom.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> rgba(row * static_cast<size_t>(h));
    // With h = 3, row 0 is copied from source row 2, row 1 from 1 and row 2 from 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + row * static_cast<size_t>(h - 1 - y), row,
                    rgba.begin() + static_cast<ptrdiff_t>(row * y));
    stbi_image_free(data);
    std::string name = file;
    // The folder goes first, so a dot in a folder name cannot be taken for the extension:
    // "v1.2/icon" gives "icon". The last dot then cuts the extension: "ui/atlas.png" gives
    // "atlas".
    if (size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (size_t dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    auto tex = std::make_shared<Texture>(name, w, h);
    tex->SetPixels(w, h, std::move(rgba));
    return tex;
}

std::shared_ptr<const Sprite> ReadSprite(JsonReader& values, const Json& j) {
    std::string name = "Sprite";
    std::shared_ptr<const Texture> texture;
    std::vector<float> rect;
    Vec2 pivot{0.5f, 0.5f};
    if (!OnlyKeys(values, j, {"name", "texture", "rect", "pivot"}, "sprite") ||
        !Member(values, j, "name", name) || !Member(values, j, "texture", texture) ||
        !Member(values, j, "rect", rect) || !Member(values, j, "pivot", pivot))
        return nullptr;
    if (!texture) return Refuse(values, "texture", "a sprite needs a texture"), nullptr;
    SpriteRect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    // Asks the file, not the list, so a missing rect means the whole texture while an empty list
    // [] is refused.
    if (j.contains("rect")) {
        if (rect.size() != 4) return Refuse(values, "rect", "expected [x, y, width, height]"), nullptr;
        r = {rect[0], rect[1], rect[2], rect[3]};
        // Written as a negated conjunction so that NaN, which fails each comparison, is refused
        // too. In a 64 x 64 texture [48, 0, 16, 64] fits exactly, as 48 + 16 = 64; a width of 17
        // does not.
        if (!(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 &&
              r.x + r.width <= static_cast<float>(texture->width()) &&
              r.y + r.height <= static_cast<float>(texture->height())))
            return Refuse(values, "rect",
                          "must lie inside the " + std::to_string(texture->width()) + "x" +
                              std::to_string(texture->height()) + " texture with a positive size"),
                   nullptr;
    }
    return std::make_shared<const Sprite>(name, std::move(texture), r, pivot);
}

}  // namespace

void Mesh::Describe(TypeInfo<Mesh>& t) {
    t.Field("name", &Mesh::name);
    t.Property("vertexCount", &Mesh::vertexCount);
    t.Property("subMeshCount", &Mesh::subMeshCount);
    t.Property("indexCount", &Mesh::indexCount);
    t.JsonAsset("mesh", ReadMesh);
}

void Material::Describe(TypeInfo<Material>& t) {
    t.Field("name", &Material::name);
    t.Field("shader", &Material::shader);
    // Registered with a getter and a setter, so changes go through Material's own methods instead
    // of a member pointer.
    t.Property("color", &Material::color, &Material::setColor);
    t.Property("mainTexture", &Material::mainTexture, &Material::setMainTexture);
    t.Property("mainTextureOffset", &Material::mainTextureOffset, &Material::setMainTextureOffset);
    t.Property("mainTextureScale", &Material::mainTextureScale, &Material::setMainTextureScale);
    // The unary plus turns a lambda without captures into a plain function pointer, which gives
    // the registry one exact signature to deduce from.
    t.Method(
        "SetColor", +[](Material& m, const std::string& p, const Color& c) { m.SetColor(p, c); });
    t.Method(
        "SetFloat", +[](Material& m, const std::string& p, float v) { m.SetFloat(p, v); });
    t.Method(
        "EnableKeyword", +[](Material& m, const std::string& k) { m.EnableKeyword(k); });
    t.Method(
        "DisableKeyword", +[](Material& m, const std::string& k) { m.DisableKeyword(k); });
    t.JsonAsset("material", ReadMaterial);
}

void Texture::Describe(TypeInfo<Texture>& t) {
    t.Field("name", &Texture::name);
    t.Property("width", &Texture::width);
    t.Property("height", &Texture::height);
    t.Property("isRenderTexture", &Texture::isRenderTexture);
    // Images are loaded from a file path, not from a JSON description, so there is no "kind" here.
    t.AssetLoader(ReadPng);
}

// Getters alone: a sprite's values come from its constructor, as ReadSprite passes them.
void Sprite::Describe(TypeInfo<Sprite>& t) {
    t.Property("name", [](const Sprite& s) { return s.name(); });
    t.Property("texture", &Sprite::texture);
    t.Property("rect", &Sprite::rect);
    t.Property("pivot", &Sprite::pivot);
    t.JsonAsset("sprite", ReadSprite);
}

void Renderer::Describe(TypeInfo<Renderer>& t) {
    t.Field("visible", &Renderer::visible);
    t.Field("castShadows", &Renderer::castShadows);
    // Goes through setSharedMaterials, unlike the two plain fields above.
    t.Setting("sharedMaterials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials);
    t.Property("materialCount", &Renderer::materialCount);
    t.Property("isDrawn", &Renderer::isDrawn);
}

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
    t.Base<Renderer>();
    t.Field("mesh", &MeshRenderer::mesh);
}

void SkinnedMeshRenderer::Describe(TypeInfo<SkinnedMeshRenderer>& t) {
    t.Base<Renderer>();
    t.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
    t.Field("bones", &SkinnedMeshRenderer::bones);
    t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
}

void LineRenderer::Describe(TypeInfo<LineRenderer>& t) {
    t.Base<Renderer>();
    t.Field("positions", &LineRenderer::positions);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("loop", &LineRenderer::loop);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Property("positionCount", &LineRenderer::positionCount);
    t.Method("SetPosition", &LineRenderer::SetPosition);
}

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("projection", &Camera::projection);
    // A perspective view scales with the tangent of half this angle, which is 0 at 0 degrees and
    // unbounded at 180, so both ends are kept out.
    t.Field("fieldOfView", &Camera::fieldOfView, Rule().Between(1, 179));
    t.Field("orthographicSize", &Camera::orthographicSize);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("viewport", &Camera::viewport);
    t.Field("isMainCamera", &Camera::isMainCamera);
    t.Field("depth", &Camera::depth);
    t.Field("clear", &Camera::clear);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("cullingMask", &Camera::cullingMask);
    t.Field("targetTexture", &Camera::targetTexture);
    t.Property("orthographic", &Camera::orthographic);
    t.Property("aspect", &Camera::aspect);
    t.Property("pixelWidth", &Camera::pixelWidth);
    t.Property("pixelHeight", &Camera::pixelHeight);
}

void Light::Describe(TypeInfo<Light>& t) {
    t.Field("color", &Light::color);
    // Zero is accepted, a negative intensity is not.
    t.Field("intensity", &Light::intensity, Rule().AtLeast(0));
    t.Field("castShadows", &Light::castShadows);
    t.Field("ambient", &Light::ambient);
    t.Property("direction", &Light::direction);
}

void Decal::Describe(TypeInfo<Decal>& t) {
    t.Field("color", &Decal::color);
    t.Field("size", &Decal::size);
    t.Field("heightOffset", &Decal::heightOffset);
    t.Field("texture", &Decal::texture);
}

// Renderer is added ahead of the three types that name it as their base. The enums and rects
// described above are not added here; they have free Describe functions instead.
void RegisterRenderTypes(TypeRegistry& r) {
    r.Add<Mesh>();
    r.Add<Material>();
    r.Add<Texture>();
    r.Add<Sprite>();
    r.Add<Renderer>();
    r.Add<MeshRenderer>();
    r.Add<SkinnedMeshRenderer>();
    r.Add<LineRenderer>();
    r.Add<Camera>();
    r.Add<Light>();
    r.Add<Decal>();
}

}  // namespace eng
