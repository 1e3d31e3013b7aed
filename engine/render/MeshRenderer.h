// Draws a shared mesh with its transform's world matrix; material slot i draws submesh i (the last
// material repeats for further submeshes).
#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    BoundingBox worldBounds() const override;
};

}  // namespace eng
