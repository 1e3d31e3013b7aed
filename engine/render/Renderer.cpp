/*
 * Keeps a renderer's material slots and, in a parallel vector, a flag for each slot telling
 * whether its material is private. The setters store materials and mark them shared or owned; the
 * non-const getters swap a shared material for a copy and set its flag, so the next read returns
 * the same object. slots_ and own_ must stay equally long, because one index serves both.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/Transform.h"

namespace eng {

// listed_ is left out of the initialisers, so a copy starts with a fresh slot and not the
// original's place in the enabled list.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      visible(other.visible),
      castShadows(other.castShadows),
      slots_(other.slots_),
      own_(other.own_) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (own_[i] && slots_[i]) slots_[i] = std::make_shared<Material>(*slots_[i]);
}

Renderer::~Renderer() {
    EnabledList<Renderer>::Remove(listed_);
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    own_.assign(slots_.size(), false);
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        // Only slot 0 changes; later slots keep their materials and flags.
        slots_[0] = std::move(material);
        own_[0] = false;
    }
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (own_[i]) continue;
        if (slots_[i]) slots_[i] = std::make_shared<Material>(*slots_[i]);
        // A null slot is flagged too: it stays null and later reads skip it.
        own_[i] = true;
    }
    return slots_;
}

std::shared_ptr<Material> Renderer::material() {
    if (slots_.empty()) return nullptr;
    if (!own_[0]) {
        if (slots_[0]) slots_[0] = std::make_shared<Material>(*slots_[0]);
        own_[0] = true;
    }
    return slots_[0];
}

void Renderer::setMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    own_.assign(slots_.size(), true);
}

void Renderer::setMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        own_.push_back(true);
    } else {
        slots_[0] = std::move(material);
        own_[0] = true;
    }
}

BoundingBox Renderer::worldBounds() const {
    BoundingBox b;
    b.center = transform().position();
    return b;
}

void Renderer::OnEnable() {
    EnabledList<Renderer>::Add(this, listed_);
}

void Renderer::OnDisable() {
    EnabledList<Renderer>::Remove(listed_);
}

}  // namespace eng
