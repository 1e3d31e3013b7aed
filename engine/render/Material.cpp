/*
 * Stores a material's colours, floats and textures as lists of name and value pairs, searched from
 * the front by the two Find helpers. Setters overwrite an existing entry in place or append a new
 * one, so entries keep the order in which they were first set. Each change raises revision_, which
 * lets a reader notice it by comparing numbers.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace eng {

namespace {
// The returned pointer is into the vector and is good only until the next append, which may move
// the entries.
template <class T>
T* Find(std::vector<std::pair<std::string, T>>& list, std::string_view key) {
    for (auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}
template <class T>
const T* Find(const std::vector<std::pair<std::string, T>>& list, std::string_view key) {
    for (const auto& [k, v] : list)
        if (k == key) return &v;
    return nullptr;
}
}  // namespace

void Material::SetColor(std::string_view property, const Color& c) {
    if (Color* v = Find(colors_, property))
        *v = c;
    else
        colors_.emplace_back(std::string(property), c);
    // Goes up even when the new value equals the old one, so setting a colour every frame looks
    // like a change every frame.
    ++revision_;
}

Color Material::GetColor(std::string_view property) const {
    const Color* v = Find(colors_, property);
    // Black is also a legal stored value; HasColor tells the two cases apart.
    return v ? *v : Color::black();
}

bool Material::HasColor(std::string_view property) const {
    return Find(colors_, property) != nullptr;
}

void Material::SetFloat(std::string_view property, float value) {
    if (float* v = Find(floats_, property))
        *v = value;
    else
        floats_.emplace_back(std::string(property), value);
    ++revision_;
}

float Material::GetFloat(std::string_view property) const {
    const float* v = Find(floats_, property);
    return v ? *v : 0.0f;
}

bool Material::HasFloat(std::string_view property) const {
    return Find(floats_, property) != nullptr;
}

TextureSlot* Material::FindSlot(std::string_view property) {
    return Find(textures_, property);
}
const TextureSlot* Material::FindSlot(std::string_view property) const {
    return Find(textures_, property);
}
// Creates the slot when it is missing, without touching revision_, so each caller raises it after
// writing. Use the reference at once, since another new slot may move it.
TextureSlot& Material::Slot(std::string_view property) {
    if (TextureSlot* s = FindSlot(property)) return *s;
    textures_.emplace_back(std::string(property), TextureSlot{});
    return textures_.back().second;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<const Texture> texture) {
    // A null texture leaves the slot in place, with its offset and scale kept for the next
    // texture.
    Slot(property).texture = std::move(texture);
    ++revision_;
}
std::shared_ptr<const Texture> Material::GetTexture(std::string_view property) const {
    const TextureSlot* s = FindSlot(property);
    return s ? s->texture : nullptr;
}
void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    Slot(property).offset = offset;
    ++revision_;
}
Vec2 Material::GetTextureOffset(std::string_view property) const {
    const TextureSlot* s = FindSlot(property);
    return s ? s->offset : Vec2{0, 0};
}
void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    Slot(property).scale = scale;
    ++revision_;
}
Vec2 Material::GetTextureScale(std::string_view property) const {
    const TextureSlot* s = FindSlot(property);
    // Scale 1 with offset 0 leaves uvs unchanged, matching a newly made slot.
    return s ? s->scale : Vec2{1, 1};
}

void Material::EnableKeyword(std::string_view keyword) {
    // Enabling a keyword that is already on does not raise revision_.
    if (IsKeywordEnabled(keyword)) return;
    keywords_.emplace_back(keyword);
    ++revision_;
}
void Material::DisableKeyword(std::string_view keyword) {
    auto it = std::find(keywords_.begin(), keywords_.end(), keyword);
    if (it == keywords_.end()) return;
    keywords_.erase(it);
    ++revision_;
}
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

}  // namespace eng
