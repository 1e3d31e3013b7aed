// A directional light: shines along its transform's forward axis with a colour and an intensity.
// The renderer uses the first enabled one (Light::main()) for shading and shadows.
#pragma once

#include "engine/core/Color.h"
#include "engine/render/EnabledList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class Light final : public Component {
public:
    static void Describe(TypeInfo<Light>& t);
    Color color = Color::white();
    float intensity = 1.0f;
    bool castShadows = true;
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};

    Light() = default;
    Light(const Light& o) = default;
    ~Light() override { EnabledList<Light>::Remove(listed_); }

    Vec3 direction() const { return transform().forward(); }

    static Light* main() {
        Light* first = nullptr;
        EnabledList<Light>::Walk([&](Light& l) {
            if (!first) first = &l;
        });
        return first;
    }

protected:
    void OnEnable() override { EnabledList<Light>::Add(this, listed_); }
    void OnDisable() override { EnabledList<Light>::Remove(listed_); }

private:
    EnabledList<Light>::Slot listed_;
};

}  // namespace eng
