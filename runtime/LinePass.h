// Draws line renderers as flat ribbons that face the camera, unlit, with their colour and width
// running from the start to the end of the line. One draw call for all lines of a view.
#pragma once

#include <string>
#include <vector>

#include "runtime/GlProgram.h"
#include "runtime/MeshPass.h"

namespace eng {
class LineRenderer;
}

namespace rt {

class LinePass {
public:
    LinePass() = default;
    ~LinePass();
    LinePass(const LinePass&) = delete;
    LinePass& operator=(const LinePass&) = delete;

    bool Init(std::string& error);
    void Begin() { vertices_.clear(); }
    void Add(const eng::LineRenderer& line, const eng::Vec3& cameraPosition);
    // Draws after the opaque meshes, blended, depth-tested without writing depth.
    void Draw(const CameraView& camera, unsigned framebuffer, int x, int y, int width, int height);
    int drawCalls() const { return drawCalls_; }

private:
    struct Vertex {
        float x, y, z;
        float r, g, b, a;
    };
    GlProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    int drawCalls_ = 0;
};

}  // namespace rt
