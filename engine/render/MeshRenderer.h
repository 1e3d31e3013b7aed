// Draws a shared mesh with its transform's world matrix; material slot i draws submesh i (the last
// material repeats for further submeshes).
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class MeshRenderer final : public Renderer {
public:
    static void Describe(TypeInfo<MeshRenderer>& t);
    std::shared_ptr<Mesh> mesh;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    BoundingBox worldBounds() const override;
};

}  // namespace eng
