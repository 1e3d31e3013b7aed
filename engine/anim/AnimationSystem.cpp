#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Parallel.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"

namespace eng {

AnimationSystem& AnimationSystem::Install(Engine& engine) {
    if (auto* s = engine.GetSystem<AnimationSystem>()) return *s;
    return engine.AddSystem<AnimationSystem>();
}

namespace {

// The main camera's view as a test of spheres, in camera space (looking along +z).
struct View {
    const Camera* camera = nullptr;
    Mat4 toCamera;
    bool ortho = false;
    float tanX = 0, tanY = 0, secX = 1, secY = 1;  // perspective: half-angle tangents and secants
    float halfW = 0, halfH = 0;                    // orthographic half extents
    float nearZ = 0, farZ = 0;

    explicit View(const Camera* c) : camera(c) {
        if (c == nullptr) return;
        toCamera = c->worldToCameraMatrix();
        ortho = c->orthographic();
        nearZ = c->nearClipPlane;
        farZ = c->farClipPlane;
        const float aspect = c->aspect();
        halfH = c->orthographicSize;
        halfW = halfH * aspect;
        tanY = std::tan(c->fieldOfView * 0.5f * kDeg2Rad);
        tanX = tanY * aspect;
        secY = std::sqrt(1 + tanY * tanY);
        secX = std::sqrt(1 + tanX * tanX);
    }

    bool Sees(const Vec3& world, float r) const {
        if (camera == nullptr) return true;
        const Vec3 p = toCamera.MultiplyPoint3x4(world);
        if (p.z < nearZ - r || p.z > farZ + r) return false;
        if (ortho) return std::fabs(p.x) <= halfW + r && std::fabs(p.y) <= halfH + r;
        return std::fabs(p.x) <= p.z * tanX + r * secX && std::fabs(p.y) <= p.z * tanY + r * secY;
    }
};

}  // namespace

void AnimationSystem::OnAnimate(float scaledDt, float unscaledDt) {
    const View view(Camera::main());
    // Evaluation calls no component code, so the list cannot change while it is walked.
    jobs_.clear();
    EnabledList<Animator>::Walk([&](Animator& a) {
        if (a.isBeingDestroyed()) return;
        if (a.cullingMode == AnimatorCullingMode::CullCompletely) {
            const Transform& t = a.transform();
            const Vec3 s = t.lossyScale();
            const float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            if (!view.Sees(t.position(), a.cullingRadius * scale)) return;
        }
        // Binding looks bones up and makes handles: done here, on the calling thread.
        a.PrepareEvaluation();
        jobs_.push_back({&a, a.updateMode == AnimatorUpdateMode::Unscaled ? unscaledDt : scaledDt});
    });
    constexpr size_t kGrain = 32;
    Parallel::For(jobs_.size(), kGrain, [this](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) jobs_[i].animator->Evaluate(jobs_[i].dt);
    });
}

}  // namespace eng
