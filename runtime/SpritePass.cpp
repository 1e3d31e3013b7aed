/*
 * Collects quads during a frame and draws them as instanced batches over one shared unit quad.
 * Init must succeed once before drawing; after that each frame runs Begin, any number of Add
 * calls, then Draw, which sorts the list, uploads it whole and issues one call per run of equal
 * state. Draw keeps the items, so it can be repeated for another camera or viewport until the next
 * Begin, with drawCalls_ adding up across those calls.
 */
#include "runtime/SpritePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>

#include "runtime/GlUtil.h"
#include "runtime/Shaders.h"

namespace rt {

SpritePass::~SpritePass() {
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (quad_ != 0) glDeleteBuffers(1, &quad_);
    if (instances_ != 0) glDeleteBuffers(1, &instances_);
}

bool SpritePass::Init(std::string& error) {
    if (!program_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &quad_);
    glBindBuffer(GL_ARRAY_BUFFER, quad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Only the name is created here; Draw fills the buffer and sets its attribute pointers, which
    // move with every batch.
    glGenBuffers(1, &instances_);
    return true;
}

void SpritePass::Begin() {
    items_.clear();
    drawCalls_ = 0;
}

void SpritePass::Add(const SpriteInstance& s, unsigned texture, bool additive) {
    items_.push_back({s, texture, additive});
}

void SpritePass::Draw(const CameraView& camera, unsigned framebuffer, int x, int y, int width, int height) {
    if (items_.empty()) return;
    // Decals first (they lie on the ground under everything), then by blend mode and texture.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.s.flat != b.s.flat) return a.s.flat > b.s.flat;
        // Blended quads go before additive ones within each flat group. The stable sort keeps the
        // order of Add among items that tie on all three keys, but texture order overrides it
        // otherwise.
        if (a.additive != b.additive) return !a.additive;
        return a.texture < b.texture;
    });
    // Strips the sort keys so the instances lie contiguously, in the same order as items_; the
    // byte offsets below rely on that match.
    upload_.resize(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) upload_[i] = items_[i].s;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    StreamUpload(GL_ARRAY_BUFFER, capacity_, upload_.data(), upload_.size() * sizeof(SpriteInstance));

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    glEnable(GL_DEPTH_TEST);
    // Translucent quads still test against scene depth, but writing it would make a near quad hide
    // those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    program_.Use();
    const eng::Mat4 viewProj = camera.projection * camera.view;
    glUniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    // The view matrix's first two rows are the camera's right and up axes.
    glUniform3f(program_.Uniform("uCamRight"), camera.view.at(0, 0), camera.view.at(0, 1),
                camera.view.at(0, 2));
    glUniform3f(program_.Uniform("uCamUp"), camera.view.at(1, 0), camera.view.at(1, 1), camera.view.at(1, 2));
    glUniform1i(program_.Uniform("uTex"), 0);
    const int hasTex = program_.Uniform("uHasTex");
    const auto stride = static_cast<GLsizei>(sizeof(SpriteInstance));
    for (size_t i = 0; i < items_.size();) {
        size_t end = i + 1;
        while (end < items_.size() && items_[end].texture == items_[i].texture &&
               items_[end].additive == items_[i].additive && items_[end].s.flat == items_[i].s.flat)
            ++end;
        // OpenGL 3.3 has no base-instance draw, so each batch moves the attribute pointers
        // instead. For textures 5, 5, 7 with equal flags, the second batch starts at item 2, byte
        // 80, as an instance is ten floats.
        const size_t off = i * sizeof(SpriteInstance);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(off));
        glVertexAttribDivisor(1, 1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(off + offsetof(SpriteInstance, r)));
        glVertexAttribDivisor(2, 1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(off + offsetof(SpriteInstance, rotation)));
        glVertexAttribDivisor(3, 1);
        if (items_[i].additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, items_[i].texture);
        glUniform1i(hasTex, items_[i].texture != 0 ? 1 : 0);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(end - i));
        ++drawCalls_;
        i = end;
    }
    // Depth writes must come back on, as the mask also blocks depth clears.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
}

}  // namespace rt
