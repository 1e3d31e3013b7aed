// Draws lit meshes: collects this frame's submissions, groups them by mesh, submesh, texture and
// pass options, and draws each group with one instanced call, after a shadow-map pass for the
// directional light. Skinned meshes are drawn one by one with their bone palette.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec3.h"
#include "runtime/GlProgram.h"
#include "runtime/GpuMesh.h"

namespace rt {

struct CameraView {
    eng::Mat4 view;
    eng::Mat4 projection;
    eng::Vec3 position;
    eng::Vec3 forward{0, 0, 1};
    float farClip = 1000;
};

struct LightSetup {
    eng::Vec3 direction{0.4f, -1.0f, 0.3f};  // where the light travels
    eng::Color color{1.0f, 0.96f, 0.9f};
    float intensity = 1.0f;
    eng::Color sky{0.62f, 0.7f, 0.82f};
    eng::Color ground{0.36f, 0.33f, 0.3f};
    float ambient = 0.55f;
    eng::Color fog{0.76f, 0.82f, 0.88f};
    float fogStart = 40;
    float fogEnd = 160;
    bool shadows = true;
    eng::Vec3 shadowFocus;    // centre of the shadowed area (usually what the camera looks at)
    float shadowRadius = 30;  // half the size of the shadowed square
};

struct MeshDrawOptions {
    unsigned texture = 0;  // 0 = white
    float texST[4] = {1, 1, 0, 0};
    bool castShadows = true;
    bool transparent = false;
    bool grid = false;
    bool doubleSided = false;
};

struct PassStats {
    int drawCalls = 0;
    int instances = 0;
};

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    bool Init(std::string& error);

    void Begin(const CameraView& camera, const LightSetup& light);
    void Add(const GpuMesh& mesh, int submesh, const MeshDrawOptions& options, const GpuInstance& instance);
    // A skinned draw: `bones` are the skinning matrices (bone world * bind pose). Skinned draws of the
    // same mesh are instanced too: their bone matrices go to the GPU in one buffer per frame.
    void AddSkinned(const GpuMesh& mesh, int submesh, const MeshDrawOptions& options,
                    const GpuInstance& instance, std::span<const eng::Mat4> bones);
    // Renders into `framebuffer` (already cleared by the caller) at the given size.
    void Draw(unsigned framebuffer, int width, int height) { DrawViewport(framebuffer, 0, 0, width, height); }
    // Renders into a viewport rectangle of `framebuffer`.
    void DrawViewport(unsigned framebuffer, int x, int y, int width, int height);

    const PassStats& stats() const { return stats_; }
    unsigned whiteTexture() const { return white_; }

private:
    struct Item {
        const GpuMesh* mesh;
        int submesh;
        MeshDrawOptions options;
        uint32_t instance;   // index into instances_
        int32_t bones = -1;  // offset into bones_, or -1 when not skinned
        int32_t boneCount = 0;
        int32_t boneBase = 0;  // offset into sortedBones_ after sorting
        uint64_t key;
    };

    void SortAndUpload();
    void DrawItems(GlProgram& program, bool shadowPass);
    void SetFrameUniforms(GlProgram& program, const eng::Mat4& lightViewProj);
    eng::Mat4 LightViewProj() const;

    GlProgram lit_;
    GlProgram shadow_;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned shadowFbo_ = 0;
    unsigned shadowTex_ = 0;
    int shadowSize_ = 2048;
    unsigned white_ = 0;

    CameraView camera_;
    LightSetup light_;
    std::vector<Item> items_;
    std::vector<GpuInstance> instances_;
    std::vector<GpuInstance> sorted_;
    std::vector<eng::Mat4> bones_;
    std::vector<eng::Mat4> sortedBones_;
    unsigned boneBuffer_ = 0;
    unsigned boneTexture_ = 0;
    size_t boneCapacity_ = 0;
    PassStats stats_;
};

// Projection helpers with GL's clip-space conventions (right-handed view looking down -z is not
// assumed: the engine's cameras look down +z, as their transforms' forward).
eng::Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearClip, float farClip);
eng::Mat4 OrthographicProjection(float halfWidth, float halfHeight, float nearClip, float farClip);
// A view matrix for an eye at `eye` looking along `forward` with `up`, in the engine's left-handed,
// +z-forward convention.
eng::Mat4 LookAlong(const eng::Vec3& eye, const eng::Vec3& forward, const eng::Vec3& up);

}  // namespace rt
