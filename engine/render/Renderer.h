// Base of everything drawn from a mesh or line: its material slots and its visibility.
//
// Material slots start as shared materials (the same object other renderers use). Reading
// materials() (or material()) gives this renderer private copies, made once per slot on first read
// and kept from then on, so that changing them changes only this renderer. Assigning materials with
// setMaterials makes the given materials this renderer's own (read back as they are); assigning with
// setSharedMaterials makes the slots shared again. A renderer copied from a template gets fresh copies
// of the private materials and keeps the shared ones shared.
//
// A renderer is drawn while it is enabled, its object active, and `visible` set. It never draws
// itself: the desktop renderer reads RenderScene (RenderScene.h).
#pragma once

#include <memory>
#include <vector>

#include "engine/render/BoundingBox.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class Renderer : public Component {
public:
    static void Describe(TypeInfo<Renderer>& t);
    bool visible = true;
    bool castShadows = true;

    ~Renderer() override;

    int materialCount() const { return static_cast<int>(slots_.size()); }

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    std::shared_ptr<Material> sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void setSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own materials, copied from the shared ones on first read.
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();
    void setMaterials(std::vector<std::shared_ptr<Material>> materials);
    void setMaterial(std::shared_ptr<Material> material);
    // True when slot i holds this renderer's own material.
    bool isInstanced(int slot) const {
        return slot >= 0 && slot < materialCount() && own_[static_cast<size_t>(slot)];
    }

    bool isDrawn() const { return visible && isActiveAndEnabled(); }
    // World-space bounds of what it draws (a point at its position when there is nothing).
    virtual BoundingBox worldBounds() const;

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

    // Final: the enabled list must stay in step with the enabled state.
    void OnEnable() final;
    void OnDisable() final;

private:
    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> own_;
    EnabledList<Renderer>::Slot listed_;
};

}  // namespace eng
