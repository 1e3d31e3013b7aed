/*
 * Collects the mesh instances of a view, sorts them into runs that can share a draw call, and
 * draws them into a shadow map and then the target framebuffer. After a successful Init, each view
 * goes through Begin, then Add or AddSkinned, then one DrawViewport. SortAndUpload puts instance
 * data and bone matrices in draw order, and both passes walk that same item list through
 * DrawItems. Items hold pointers to their meshes, which must stay alive until DrawViewport
 * returns. The matrix helpers at the top build left-handed views looking along +z, with GL's -1 to
 * 1 depth range.
 */
#include "runtime/MeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/GlUtil.h"
#include "runtime/Shaders.h"

namespace rt {

using eng::Mat4;
using eng::Vec3;

// Needs 0 < nearClip < farClip. A 90 degree field of view gives f = 1, and aspect 2 then scales x
// by 0.5. With near 1 and far 3 the depth terms are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z =
// 3 gives (6 - 3) / 3 = 1.
Mat4 PerspectiveProjection(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
    Mat4 p;
    // Clears (3,3) too, which must be 0 so that w is exactly the view-space z.
    std::memset(p.m, 0, sizeof(p.m));
    p.at(0, 0) = f / std::max(aspect, 1e-6f);
    p.at(1, 1) = f;
    p.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    p.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    p.at(3, 2) = 1.0f;
    return p;
}

// Writes only the scales and the depth offset, so it relies on a new Mat4 being the identity, with
// (3,3) = 1 keeping w at 1. Near 1 and far 3 give z - 2, which maps them to -1 and 1.
Mat4 OrthographicProjection(float halfWidth, float halfHeight, float nearClip, float farClip) {
    Mat4 p;
    p.at(0, 0) = 1.0f / halfWidth;
    p.at(1, 1) = 1.0f / halfHeight;
    p.at(2, 2) = 2.0f / (farClip - nearClip);
    p.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return p;
}

Mat4 LookAlong(const Vec3& eye, const Vec3& forward, const Vec3& up) {
    Vec3 f = forward.normalized();
    if (f == Vec3{}) f = {0, 0, 1};
    Vec3 r = Vec3::Cross(up, f).normalized();
    // `up` was parallel to the view direction. World z is tried next, and if the view runs along z
    // as well, the x axis serves, so the basis never collapses.
    if (r == Vec3{}) r = Vec3::Cross(Vec3{0, 0, 1}, f).normalized();
    if (r == Vec3{}) r = {1, 0, 0};
    const Vec3 u = Vec3::Cross(f, r);
    Mat4 v;
    const Vec3 axes[3] = {r, u, f};
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = axes[row].x;
        v.at(row, 1) = axes[row].y;
        v.at(row, 2) = axes[row].z;
        // Moves the eye to the origin: looking along +z from z = 5 stores -5, so a point at z = 8
        // gets view depth 3.
        v.at(row, 3) = -Vec3::Dot(axes[row], eye);
    }
    return v;
}

MeshPass::~MeshPass() {
    if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    if (boneBuffer_ != 0) glDeleteBuffers(1, &boneBuffer_);
    if (boneTexture_ != 0) glDeleteTextures(1, &boneTexture_);
    if (shadowFbo_ != 0) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTex_ != 0) glDeleteTextures(1, &shadowTex_);
    if (white_ != 0) glDeleteTextures(1, &white_);
}

bool MeshPass::Init(std::string& error) {
    if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment, error)) return false;
    if (!shadow_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &boneBuffer_);
    glBindBuffer(GL_TEXTURE_BUFFER, boneBuffer_);
    // Gives the buffer storage for one matrix, so the buffer texture has something to refer to
    // before any skinned mesh arrives.
    glBufferData(GL_TEXTURE_BUFFER, sizeof(Mat4), nullptr, GL_STREAM_DRAW);
    glGenTextures(1, &boneTexture_);
    glBindTexture(GL_TEXTURE_BUFFER, boneTexture_);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, boneBuffer_);

    white_ = CreateSolidTexture(0xFFFFFFFFu);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling with a reference depth returns the result of the comparison, 1 where the reference
    // is no farther than the stored depth, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth only. These settings belong to the bound framebuffer, so they must
    // be made while shadowFbo_ is bound.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void MeshPass::Begin(const CameraView& camera, const LightSetup& light) {
    camera_ = camera;
    light_ = light;
    items_.clear();
    instances_.clear();
    bones_.clear();
    stats_ = {};
}

namespace {

// The key decides order only. Texture and mesh pointer are cut to fit their bit fields, so
// textures 1 and 65537 look alike here; DrawItems compares the full values before it merges items,
// and a clash can cost an extra draw call but not mix batches.
uint64_t ItemKey(const GpuMesh* mesh, int submesh, const MeshDrawOptions& o, bool skinned) {
    // Opaque before transparent, then by texture, mesh and submesh: one instanced call per run.
    uint64_t k = o.transparent ? 1ull << 63 : 0;
    k |= skinned ? 1ull << 62 : 0;
    k |= (static_cast<uint64_t>(o.texture) & 0xFFFF) << 44;
    k |= (reinterpret_cast<uintptr_t>(mesh) >> 4 & 0xFFFFFFFFull) << 12;
    k |= static_cast<uint64_t>(submesh & 0xFF) << 4;
    k |= (o.grid ? 1u : 0u) | (o.doubleSided ? 2u : 0u) | (o.castShadows ? 4u : 0u);
    return k;
}

// Compares the options that DrawItems applies once per run. texST is not part of the sort key, so
// neighbours with equal keys can still differ in it.
bool SameBatch(const MeshDrawOptions& a, const MeshDrawOptions& b) {
    return a.texture == b.texture && a.castShadows == b.castShadows && a.transparent == b.transparent &&
           a.grid == b.grid && a.doubleSided == b.doubleSided &&
           std::equal(std::begin(a.texST), std::end(a.texST), std::begin(b.texST));
}

}  // namespace

void MeshPass::Add(const GpuMesh& mesh, int submesh, const MeshDrawOptions& options,
                   const GpuInstance& instance) {
    if (submesh < 0 || submesh >= mesh.submeshCount()) return;
    // The -1 in place of a bone offset marks the item as unskinned. An out-of-range submesh is
    // dropped silently above.
    items_.push_back({&mesh, submesh, options, static_cast<uint32_t>(instances_.size()), -1, 0, 0,
                      ItemKey(&mesh, submesh, options, false)});
    instances_.push_back(instance);
}

void MeshPass::AddSkinned(const GpuMesh& mesh, int submesh, const MeshDrawOptions& options,
                          const GpuInstance& instance, std::span<const Mat4> bones) {
    if (submesh < 0 || submesh >= mesh.submeshCount()) return;
    // Where this item's matrices start in bones_. They are copied, so the caller's span need not
    // outlive the call.
    const auto offset = static_cast<int32_t>(bones_.size());
    bones_.insert(bones_.end(), bones.begin(), bones.end());
    Item item{&mesh,   submesh,
              options, static_cast<uint32_t>(instances_.size()),
              offset,  static_cast<int32_t>(bones.size()),
              0,       ItemKey(&mesh, submesh, options, true)};
    items_.push_back(item);
    instances_.push_back(instance);
}

// Rewrites each item's instance number from add order to draw order, so it may run only once per
// Begin. If A, B, A were added as 0, 1, 2 and A sorts first, the upload order is 0, 2, 1 and the
// items are then numbered 0, 1, 2.
void MeshPass::SortAndUpload() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.key < b.key; });
    sorted_.resize(instances_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        sorted_[i] = instances_[items_[i].instance];
        items_[i].instance = static_cast<uint32_t>(i);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    StreamUpload(GL_ARRAY_BUFFER, instanceCapacity_, sorted_.data(), sorted_.size() * sizeof(GpuInstance));

    // Bone palettes in draw order, so a run of skinned instances reads consecutive blocks.
    sortedBones_.clear();
    for (Item& item : items_) {
        if (item.bones < 0) continue;
        // Counted in matrices, not bytes: two items with 20 bones each get bases 0 and 20.
        item.boneBase = static_cast<int32_t>(sortedBones_.size());
        const auto from = bones_.begin() + item.bones;
        sortedBones_.insert(sortedBones_.end(), from, from + item.boneCount);
    }
    if (!sortedBones_.empty()) {
        glBindBuffer(GL_TEXTURE_BUFFER, boneBuffer_);
        StreamUpload(GL_TEXTURE_BUFFER, boneCapacity_, sortedBones_.data(),
                     sortedBones_.size() * sizeof(Mat4));
    }
}

Mat4 MeshPass::LightViewProj() const {
    Vec3 dir = light_.direction.normalized();
    if (dir == Vec3{}) dir = {0, -1, 0};
    const float r = light_.shadowRadius;
    // Snap the focus to shadow-map texels so the shadows do not shimmer while the camera moves.
    const Mat4 view0 = LookAlong(Vec3{}, dir, std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    Vec3 f = view0.MultiplyPoint3x4(light_.shadowFocus);
    // World size of one shadow-map texel. With radius 32 and a 2048 map it would be 0.03125, and x
    // = 1.05 would snap down to 33 texels, 1.03125. view0 sits at the world origin, so this grid
    // does not move with the camera.
    const float texel = 2 * r / static_cast<float>(shadowSize_);
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    const Mat4 inv = view0.inverse();
    const Vec3 focus = inv.MultiplyPoint3x4(f);
    // Stands 4 radii back from the focus; with the far plane at 8 radii, the focus lies mid-range
    // and casters on the light's side are included. The view below must pick its up vector as
    // view0 did, or the snapped axes would not match.
    const Vec3 eye = focus - dir * (r * 4);
    const Mat4 view = LookAlong(eye, dir, std::fabs(dir.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0});
    return OrthographicProjection(r, r, 0.1f, r * 8) * view;
}

// `p` must be the program in use, since glUniform calls act on the current one.
void MeshPass::SetFrameUniforms(GlProgram& p, const Mat4& lightViewProj) {
    glUniformMatrix4fv(p.Uniform("uLightViewProj"), 1, GL_FALSE, lightViewProj.m);
    const Mat4 viewProj = camera_.projection * camera_.view;
    glUniformMatrix4fv(p.Uniform("uViewProj"), 1, GL_FALSE, viewProj.m);
    // Colours are raised to 2.2 before scaling, so the strength acts on linear light: 0.5 at
    // intensity 2 gives about 0.22 * 2 = 0.44.
    auto linear = [](const eng::Color& c, float k) {
        return Vec3{std::pow(c.r, 2.2f) * k, std::pow(c.g, 2.2f) * k, std::pow(c.b, 2.2f) * k};
    };
    const Vec3 dir = light_.direction.normalized();
    const Vec3 lc = linear(light_.color, light_.intensity);
    const Vec3 sky = linear(light_.sky, light_.ambient);
    const Vec3 ground = linear(light_.ground, light_.ambient);
    const Vec3 fog = linear(light_.fog, 1);
    glUniform3f(p.Uniform("uLightDir"), dir.x, dir.y, dir.z);
    glUniform3f(p.Uniform("uLightColor"), lc.x, lc.y, lc.z);
    glUniform3f(p.Uniform("uSkyColor"), sky.x, sky.y, sky.z);
    glUniform3f(p.Uniform("uGroundColor"), ground.x, ground.y, ground.z);
    glUniform3f(p.Uniform("uFogColor"), fog.x, fog.y, fog.z);
    glUniform2f(p.Uniform("uFogRange"), light_.fogStart, light_.fogEnd);
    glUniform3f(p.Uniform("uCameraPos"), camera_.position.x, camera_.position.y, camera_.position.z);
    // Texture units are fixed: 0 for the item's texture, 1 for the shadow map bound in
    // DrawViewport, 2 for the bone matrices bound in DrawItems.
    glUniform1i(p.Uniform("uTex"), 0);
    glUniform1i(p.Uniform("uShadow"), 1);
    glUniform1i(p.Uniform("uHasShadow"), light_.shadows ? 1 : 0);
}

void MeshPass::DrawItems(GlProgram& program, bool shadowPass) {
    const int skinnedLoc = program.Uniform("uSkinned");
    const int boneBaseLoc = program.Uniform("uBoneBase");
    const int boneStrideLoc = program.Uniform("uBoneStride");
    glUniform1i(program.Uniform("uBoneTex"), 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_BUFFER, boneTexture_);
    glActiveTexture(GL_TEXTURE0);
    const int texLoc = program.Uniform("uTexST");
    const int gridLoc = program.Uniform("uGrid");
    unsigned boundTexture = ~0u;
    bool cull = true;
    glEnable(GL_CULL_FACE);
    for (size_t i = 0; i < items_.size();) {
        const Item& first = items_[i];
        size_t end = i + 1;
        // Extends the run while the items can share one call. Bone counts must match because one
        // stride serves the whole run; five items of which the first three match give a call with
        // 3 instances, and the loop goes on at i = 3.
        while (end < items_.size() && (items_[end].bones < 0) == (first.bones < 0) &&
               items_[end].boneCount == first.boneCount && items_[end].mesh == first.mesh &&
               items_[end].submesh == first.submesh && SameBatch(items_[end].options, first.options))
            ++end;
        const auto count = static_cast<int>(end - i);
        if (shadowPass && !first.options.castShadows) {
            i = end;
            continue;
        }
        // True exactly when the current culling state is wrong for this run, since double-sided
        // items need it off.
        if (first.options.doubleSided == cull) {
            cull = !first.options.doubleSided;
            if (cull)
                glEnable(GL_CULL_FACE);
            else
                glDisable(GL_CULL_FACE);
        }
        if (!shadowPass) {
            const unsigned tex = first.options.texture != 0 ? first.options.texture : white_;
            if (tex != boundTexture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, tex);
                boundTexture = tex;
            }
            glUniform4fv(texLoc, 1, first.options.texST);
            glUniform1i(gridLoc, first.options.grid ? 1 : 0);
            // Nothing turns this off inside the loop; it works because the key's top bit sorts
            // transparent items after the opaque ones.
            if (first.options.transparent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
        }
        glUniform1i(skinnedLoc, first.bones >= 0 ? 1 : 0);
        if (first.bones >= 0) {
            glUniform1i(boneBaseLoc, first.boneBase);
            glUniform1i(boneStrideLoc, first.boneCount);
        }
        first.mesh->Bind();
        // The run's instances are consecutive in the buffer, so starting the attributes at the
        // first one is enough. Bind has to come before, as the attributes go into the bound vertex
        // array.
        first.mesh->BindInstances(instanceBuffer_, first.instance * sizeof(GpuInstance));
        first.mesh->DrawInstanced(first.submesh, count);
        if (!shadowPass) {
            ++stats_.drawCalls;
            stats_.instances += count;
        }
        i = end;
    }
    glDisable(GL_BLEND);
    // A depth mask left off would make the next shadow-map clear do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void MeshPass::DrawViewport(unsigned framebuffer, int x, int y, int width, int height) {
    // Must precede both passes, which read the sorted items and the uploaded buffers.
    SortAndUpload();
    const Mat4 lightViewProj = LightViewProj();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The engine's winding is clockwise seen from the front (left-handed, +z forward).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (light_.shadows) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the light, so lit surfaces do not shadow themselves
        // through rounding.
        glPolygonOffset(2.0f, 4.0f);
        shadow_.Use();
        SetFrameUniforms(shadow_, lightViewProj);
        DrawItems(shadow_, true);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // The target is not cleared here; the pass draws over whatever colour and depth it holds.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, width, height);
    lit_.Use();
    SetFrameUniforms(lit_, lightViewProj);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    DrawItems(lit_, false);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace rt
