/*
 * Turns line renderers into camera-facing quads and draws them in one blended call. After a single
 * successful Init, each view calls Begin to empty the vertex list, Add for its lines, then Draw,
 * which uploads the list. Add turns the quads towards the camera position it is given, so that has
 * to belong to the camera later passed to Draw.
 */
#include "runtime/LinePass.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "runtime/GlUtil.h"
#include "runtime/Shaders.h"

namespace rt {

using eng::Vec3;

LinePass::~LinePass() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
}

bool LinePass::Init(std::string& error) {
    if (!program_.Build("line", shaders::kLineVertex, shaders::kLineFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // The buffer must be bound before the pointers are set, because glVertexAttribPointer records
    // the one bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
    return true;
}

void LinePass::Add(const eng::LineRenderer& line, const Vec3& cameraPosition) {
    const int n = line.positionCount();
    if (n < 2) return;
    const eng::Transform& t = line.transform();
    auto point = [&](int i) {
        const Vec3& p = line.positions[static_cast<size_t>(i % n)];
        return line.useWorldSpace ? p : t.TransformPoint(p);
    };
    // With 4 points a loop has 4 segments, the last one wrapping through point(4) to point 0; an
    // open line has 3.
    const int segments = line.loop ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const Vec3 a = point(i), b = point(i + 1);
        const Vec3 along = b - a;
        if (along.sqrMagnitude() < 1e-12f) continue;
        // The ribbon turns about its own axis to face the camera.
        Vec3 side = Vec3::Cross(along, cameraPosition - (a + b) * 0.5f).normalized();
        // A camera on the segment's own line makes the cross product zero, and then no direction
        // faces it better than another.
        if (side == Vec3{}) side = eng::Vec3::AnyPerpendicular(along.normalized());
        const float ta = static_cast<float>(i) / static_cast<float>(segments);
        const float tb = static_cast<float>(i + 1) / static_cast<float>(segments);
        // Halved because the ribbon extends to both sides: from width 1 to 3, the midpoint is 2
        // wide, 1 on each side.
        const float wa = (line.startWidth + (line.endWidth - line.startWidth) * ta) * 0.5f;
        const float wb = (line.startWidth + (line.endWidth - line.startWidth) * tb) * 0.5f;
        const eng::Color ca = line.ColorAt(ta), cb = line.ColorAt(tb);
        const Vec3 p[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
        const eng::Color c[4] = {ca, ca, cb, cb};
        for (int k : {0, 1, 2, 0, 2, 3})
            vertices_.push_back({p[k].x, p[k].y, p[k].z, c[k].r, c[k].g, c[k].b, c[k].a});
    }
}

void LinePass::Draw(const CameraView& camera, unsigned framebuffer, int x, int y, int width, int height) {
    drawCalls_ = 0;
    if (vertices_.empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    const eng::Mat4 viewProj = camera.projection * camera.view;
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    StreamUpload(GL_ARRAY_BUFFER, capacity_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    drawCalls_ = 1;
    // Depth writes must come back on, since glClear leaves the depth buffer alone while the mask
    // is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace rt
