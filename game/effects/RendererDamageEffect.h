// Makes a character glow for a moment when it takes damage: on its first frame every renderer of its
// object and active descendants gets private copies of its materials with emission switched on, and
// each damage event of the object's own HealthController restarts a flash that fades from full
// strength (DamagedColor x 3) to black in half a second. The flash is a material parameter
// ("_EmissionColor") that the renderer reads, written only on frames where the strength changed.
//
// When the component is destroyed the renderers that still exist get their shared materials back
// and the copies are released, so a horde does not pile up materials until the next scene load.
// Without a HealthController on its own object the copies are made but nothing ever flashes.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}

class RendererDamageEffect final : public eng::Component {
public:
    std::vector<eng::Handle<eng::Renderer>> Rs;
    std::vector<std::shared_ptr<eng::Material>> Ms;
    eng::Color DamagedColor = {1, 1, 1, 1};
    float Dmgd = 0;
    eng::Handle<HealthController> MyHealthController;
    float lastDmgd = 0;

    RendererDamageEffect() = default;
    RendererDamageEffect(const RendererDamageEffect& other)
        : Component(other), DamagedColor(other.DamagedColor) {}

    void DmgRecieved() { Dmgd = 1; }

    static void Describe(eng::TypeInfo<RendererDamageEffect>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    // Per entry of Rs: the shared materials it had, given back on destruction.
    std::vector<std::vector<std::shared_ptr<eng::Material>>> originals_;
};
