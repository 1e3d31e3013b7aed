/*
 * Finds world bounds by transforming the mesh's own bounds, or uses the base's without one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/Transform.h"

namespace eng {

BoundingBox MeshRenderer::worldBounds() const {
    if (!mesh) return Renderer::worldBounds();
    return mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace eng
