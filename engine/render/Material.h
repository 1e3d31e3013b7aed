// A material: a shader name, named colour, float and texture properties, and shader keywords.
//
// Materials are values: the copy constructor makes an independent material with the same
// properties (how renderers make their private instances). The standard shader honours these names:
//   "_Color"          albedo colour (white when unset), multiplied with
//   "_MainTex"        the main texture, sampled at uv * scale + offset of that slot,
//   "_EmissionColor"  added to the result while the keyword "_EMISSION" is enabled.
// Property lookups of unknown names give the type's default (black colour, 0, no texture) and write
// nothing to the log. No GPU state lives here; the renderer watches revision().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

// A texture slot with its placement.
struct TextureSlot {
    std::shared_ptr<const Texture> texture;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
};

class Material {
public:
    static void Describe(TypeInfo<Material>& t);
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kMainTex = "_MainTex";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kEmissionKeyword = "_EMISSION";

    std::string name = "Material";
    std::string shader = "Standard";

    Material() = default;
    explicit Material(std::string materialName, std::string shaderName = "Standard")
        : name(std::move(materialName)), shader(std::move(shaderName)) {}

    // Colours.
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    Color color() const { return HasColor(kColor) ? GetColor(kColor) : Color::white(); }
    void setColor(const Color& c) { SetColor(kColor, c); }

    // Floats.
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;
    bool HasFloat(std::string_view property) const;

    // Textures and their placement; setting the offset or scale of an unset slot creates the slot.
    void SetTexture(std::string_view property, std::shared_ptr<const Texture> texture);
    std::shared_ptr<const Texture> GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);
    Vec2 GetTextureScale(std::string_view property) const;
    std::shared_ptr<const Texture> mainTexture() const { return GetTexture(kMainTex); }
    void setMainTexture(std::shared_ptr<const Texture> t) { SetTexture(kMainTex, std::move(t)); }
    Vec2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void setMainTextureOffset(Vec2 o) { SetTextureOffset(kMainTex, o); }
    Vec2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void setMainTextureScale(Vec2 s) { SetTextureScale(kMainTex, s); }

    // Shader keywords (enabling twice keeps one entry).
    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& keywords() const { return keywords_; }

    // Property lists in the order they were first set (for the renderer and debug dumps).
    const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, TextureSlot>>& textures() const { return textures_; }

    uint64_t revision() const { return revision_; }

private:
    TextureSlot* FindSlot(std::string_view property);
    const TextureSlot* FindSlot(std::string_view property) const;
    TextureSlot& Slot(std::string_view property);

    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, TextureSlot>> textures_;
    std::vector<std::string> keywords_;
    uint64_t revision_ = 0;
};

}  // namespace eng
