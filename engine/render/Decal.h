// A mark lying flat on the ground under its object (a blood pool, a scorch): a round soft blob of
// its colour, or its texture, `size` units across, turned by the object's yaw. Drawn after the
// opaque scene and before particles; it casts and takes no shadows.
#pragma once

#include <memory>

#include "engine/core/Color.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace eng {

template <class T>
class TypeInfo;

class Decal final : public Component {
public:
    Color color{0.45f, 0.02f, 0.02f, 0.9f};
    float size = 1.0f;
    float heightOffset = 0.02f;  // above the object's position, so the mark does not fight the ground
    std::shared_ptr<const Texture> texture;

    Decal() = default;
    Decal(const Decal& o)
        : Component(o), color(o.color), size(o.size), heightOffset(o.heightOffset), texture(o.texture) {}
    ~Decal() override { EnabledList<Decal>::Remove(listed_); }

    static void Describe(TypeInfo<Decal>& t);

protected:
    void OnEnable() override { EnabledList<Decal>::Add(this, listed_); }
    void OnDisable() override { EnabledList<Decal>::Remove(listed_); }

private:
    EnabledList<Decal>::Slot listed_;
};

}  // namespace eng
