// Camera-facing quads (particles) and quads lying flat on the ground (blood pools and other decals),
// instanced in one call per texture and blend mode. A quad without a texture is a soft round blob.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vec3.h"
#include "runtime/GlProgram.h"
#include "runtime/MeshPass.h"

namespace rt {

struct SpriteInstance {
    float x, y, z, size;
    float r, g, b, a;
    float rotation;  // radians
    float flat;      // 1 = lying on the ground (x-z plane), 0 = facing the camera
};

class SpritePass {
public:
    SpritePass() = default;
    ~SpritePass();
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;

    bool Init(std::string& error);
    void Begin();
    // `texture` 0 draws the soft blob; additive blending suits sparks and glows.
    void Add(const SpriteInstance& s, unsigned texture = 0, bool additive = false);
    // Draws after the opaque meshes, depth-tested but not written.
    void Draw(const CameraView& camera, unsigned framebuffer, int width, int height) {
        Draw(camera, framebuffer, 0, 0, width, height);
    }
    void Draw(const CameraView& camera, unsigned framebuffer, int x, int y, int width, int height);
    int drawCalls() const { return drawCalls_; }

private:
    struct Item {
        SpriteInstance s;
        unsigned texture;
        bool additive;
    };
    GlProgram program_;
    unsigned vao_ = 0, quad_ = 0, instances_ = 0;
    size_t capacity_ = 0;
    std::vector<Item> items_;
    std::vector<SpriteInstance> upload_;
    int drawCalls_ = 0;
};

}  // namespace rt
