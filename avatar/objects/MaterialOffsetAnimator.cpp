/*
 * Runs a looping sequence that shows a frame, waits, then advances the counter. The counter is a
 * field and not a local of the sequence, so it outlives a stop, and OnEnable can start a fresh
 * sequence at the same frame.
 */
#include "avatar/objects/MaterialOffsetAnimator.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

void Describe(eng::EnumInfo<OffsetAxis>& e) {
    e.Value("X", OffsetAxis::X).Value("Y", OffsetAxis::Y);
}

void MaterialOffsetAnimator::Describe(eng::TypeInfo<MaterialOffsetAnimator>& t) {
    using M = MaterialOffsetAnimator;
    t.Field("Frames", &M::Frames);
    t.Field("Framerate", &M::Framerate);
    t.Field("Axis", &M::Axis);
    t.Field("renderer", &M::renderer);
    t.Field("currentFrame", &M::currentFrame);
}

void MaterialOffsetAnimator::OnEnable() {
    renderer = GetComponent<eng::Renderer>();
    // Ends a sequence that may still be held, so two never advance the counter together.
    StopSequence(flipBook_);
    flipBook_ = StartSequence(FlipBook());
}

void MaterialOffsetAnimator::OnDisable() {
    StopSequence(flipBook_);
}

void MaterialOffsetAnimator::ShowFrame() {
    eng::Renderer* r = renderer.get();
    if (!r) return;
    std::shared_ptr<eng::Material> m = r->material();
    if (!m) return;
    // Keeps the division below, like the modulo in FlipBook, away from zero.
    const int frames = std::max(Frames, 1);
    const float f = static_cast<float>(currentFrame) / static_cast<float>(frames);
    m->SetTextureOffset(eng::Material::kMainTex, Axis == OffsetAxis::X ? eng::Vec2(f, 0) : eng::Vec2(0, f));
}

eng::Sequence MaterialOffsetAnimator::FlipBook() {
    while (enabled()) {
        ShowFrame();
        co_await eng::Wait::RealSeconds(Framerate);
        // With 5 frames the counter runs 0 to 4 and wraps, giving offsets 0, 0.2, 0.4, 0.6, 0.8
        // and 0 again.
        currentFrame = (currentFrame + 1) % std::max(Frames, 1);
    }
}
