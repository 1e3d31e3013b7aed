/*
 * Keeps GPU copies of the engine's meshes and textures, looked up by the address of the engine
 * object. A lookup stamps the entry with the current frame and uploads again only when the
 * object's revision, or a render target's size, has changed. Plain textures and render targets
 * share one table, and a render target's colour texture doubles as the entry's id. EndFrame
 * advances the frame counter and drops entries that have been idle too long, so it should run once
 * a frame, after drawing.
 */
#include "runtime/GpuCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace rt {
namespace {

// Clamps first, so out-of-range input saturates instead of wrapping; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t U8(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void DeleteTarget(RenderTarget& t) {
    if (t.fbo != 0) glDeleteFramebuffers(1, &t.fbo);
    if (t.color != 0) glDeleteTextures(1, &t.color);
    if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
    // Clears the names and the size, so a later Target call sees no framebuffer and builds a new
    // one.
    t = {};
}

}  // namespace

GpuCache::~GpuCache() {
    for (auto& [k, e] : textures_) {
        // With a framebuffer present, id is the target's own colour texture, which DeleteTarget
        // frees; deleting it here too would free the name twice.
        if (e.id != 0 && e.target.fbo == 0) glDeleteTextures(1, &e.id);
        DeleteTarget(e.target);
    }
}

// Returns null when there is nothing to draw. The cache owns the result, which lasts only until
// EndFrame evicts the entry.
const GpuMesh* GpuCache::Mesh(const eng::Mesh& mesh) {
    MeshEntry& e = meshes_[&mesh];
    e.lastUsed = frame_;
    if (e.gpu && e.revision == mesh.revision() && e.vertices == mesh.vertexCount())
        return e.gpu->empty() ? nullptr : e.gpu.get();
    e.revision = mesh.revision();
    e.vertices = mesh.vertexCount();
    if (!e.gpu) e.gpu = std::make_unique<GpuMesh>();

    const auto& p = mesh.positions();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uvs();
    const auto& c = mesh.colors();
    const auto& w = mesh.boneWeights();
    std::vector<GpuVertex> vertices(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        GpuVertex& v = vertices[i];
        // Defaults for attributes the mesh lacks, or whose arrays are shorter than the positions:
        // normal up, UV zero, white, no bone influence.
        v = GpuVertex{p[i].x, p[i].y, p[i].z, 0, 1, 0, 0, 0, 255, 255, 255, 255, {0, 0, 0, 0}, {0, 0, 0, 0}};
        if (i < n.size()) {
            v.nx = n[i].x;
            v.ny = n[i].y;
            v.nz = n[i].z;
        }
        if (i < uv.size()) {
            v.u = uv[i].x;
            v.v = uv[i].y;
        }
        if (i < c.size()) {
            v.r = U8(c[i].r);
            v.g = U8(c[i].g);
            v.b = U8(c[i].b);
            v.a = U8(c[i].a);
        }
        if (i < w.size()) {
            // Weights are scaled to a sum of one, with negatives counted as zero. Weights 2, 1, 1,
            // 0 become 0.5, 0.25, 0.25, 0 and are stored as 128, 64, 64, 0. If the total is zero,
            // the weights stay zero and nothing is divided.
            float total = 0;
            for (int k = 0; k < 4; ++k) total += std::max(w[i].weight[k], 0.0f);
            for (int k = 0; k < 4; ++k) {
                v.bones[k] = static_cast<uint8_t>(std::clamp(w[i].boneIndex[k], 0, 255));
                v.weights[k] = total > 0 ? U8(std::max(w[i].weight[k], 0.0f) / total) : 0;
            }
        }
    }
    std::vector<uint32_t> indices;
    std::vector<GpuSubmesh> subs;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const eng::SubMesh& sm = mesh.subMesh(s);
        // The start is taken before the indices are appended: submeshes of 36 and 12 indices begin
        // at 0 and 36. Indices are copied unchanged, with baseVertex carried alongside.
        GpuSubmesh g{static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(sm.indices.size()),
                     sm.baseVertex};
        indices.insert(indices.end(), sm.indices.begin(), sm.indices.end());
        subs.push_back(g);
    }
    if (vertices.empty() || indices.empty()) subs.clear();
    e.gpu->Upload(vertices, indices, subs);
    return e.gpu->empty() ? nullptr : e.gpu.get();
}

unsigned GpuCache::Texture(const eng::Texture& texture) {
    if (texture.isRenderTexture()) return Target(texture).color;
    TextureEntry& e = textures_[&texture];
    e.lastUsed = frame_;
    // A hit returns without binding, whereas an upload leaves the texture bound to the active
    // unit, so callers must bind the result themselves.
    if (e.id != 0 && e.revision == texture.revision()) return e.id;
    if (e.id == 0) glGenTextures(1, &e.id);
    e.revision = texture.revision();
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows run bottom to top in the engine's textures, as GL expects.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return e.id;
}

// A size change deletes the old objects and creates new ones, so names must not be kept across
// calls. Creating a target leaves its framebuffer bound, with undefined contents until it is
// cleared or drawn.
const RenderTarget& GpuCache::Target(const eng::Texture& rtex) {
    TextureEntry& e = textures_[&rtex];
    e.lastUsed = frame_;
    RenderTarget& t = e.target;
    if (t.fbo != 0 && t.width == rtex.width() && t.height == rtex.height()) return t;
    DeleteTarget(t);
    t.width = rtex.width();
    t.height = rtex.height();
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          rtex.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16, t.width,
                          t.height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    // Mirrors the colour texture's name without owning it; clean-up goes through the target.
    e.id = t.color;
    return t;
}

// The counter moves first, so an entry used in the frame just ended has an age of 1. With
// maxIdleFrames 2, an entry last used in frame 10 survives at 12 and is dropped at 13; with 0,
// even entries just used are dropped.
void GpuCache::EndFrame(int maxIdleFrames) {
    ++frame_;
    std::erase_if(meshes_, [&](const auto& kv) {
        return frame_ - kv.second.lastUsed > static_cast<uint64_t>(maxIdleFrames);
    });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<uint64_t>(maxIdleFrames)) {
            if (it->second.target.fbo != 0)
                DeleteTarget(it->second.target);
            else if (it->second.id != 0)
                glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace rt
