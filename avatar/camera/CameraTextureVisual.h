// Shows what a camera sees on a surface in the scene: at the first frame it creates a render texture
// of Resolution (each side truncated to whole pixels; 32-bit colour with alpha and a 16-bit depth
// buffer), makes the camera on its own object draw into it and sets it as the main texture of the
// Renderer's material. A side outside 1 to 8192 pixels is brought inside that range with one warning
// naming the object; without a camera or a renderer, that part is left out with one warning.
#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

class CameraTextureVisual final : public eng::Component {
public:
    static constexpr int kMaxSide = 8192;

    eng::Handle<eng::Renderer> Renderer;
    eng::Vec2 Resolution{256, 256};
    std::shared_ptr<eng::Texture> texture;

    CameraTextureVisual() = default;
    CameraTextureVisual(const CameraTextureVisual& other)
        : eng::Component(other), Renderer(other.Renderer), Resolution(other.Resolution) {}

    static void Describe(eng::TypeInfo<CameraTextureVisual>& t);

protected:
    void OnFirstFrame() override;
};
