/*
 * Fits each canvas to the screen and keeps the enabled ones in one process-wide list. Enabling
 * gives a canvas a rising number and appends it, disabling erases it, and ActiveCanvases filters
 * and sorts the list on each call. Refresh takes its scale from scaleFactor and leaves the layout
 * alone while the scale, screen size and position it last applied still hold.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {
namespace {

// The pointers do not own their canvases; OnDisable erases them again.
struct Registry {
    std::vector<Canvas*> canvases;
    uint64_t seq = 0;
};
Registry& Canvases() {
    static Registry r;
    return r;
}

}  // namespace

// The applied scale stays 0, which scaleFactor never returns, so the copy's first Refresh runs in
// full.
Canvas::Canvas(const Canvas& other)
    : Component(other),
      scaleMode(other.scaleMode),
      constantScaleFactor(other.constantScaleFactor),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      sortingOrder(other.sortingOrder) {}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.0f && std::isfinite(constantScaleFactor) ? constantScaleFactor : 1.0f;
    float refW = referenceResolution.x > 0.0f ? referenceResolution.x : 1.0f;
    float refH = referenceResolution.y > 0.0f ? referenceResolution.y : 1.0f;
    float lw = std::log2(static_cast<float>(Screen::width()) / refW);
    float lh = std::log2(static_cast<float>(Screen::height()) / refH);
    float m = Clamp01(matchWidthOrHeight);
    // With a 2560x720 screen, a 1280x720 reference and a match of 0.5, lw is 1 and lh is 0, so s
    // is 2^0.5, about 1.41.
    float s = std::exp2(lw + (lh - lw) * m);
    // A screen side of 0 makes its log2 minus infinity, and s ends as 0 or NaN; falling back to 1
    // keeps Refresh's division valid.
    return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

RectTransform& Canvas::rectTransform() {
    if (auto* rt = GetComponent<RectTransform>()) return *rt;
    return object().AddComponent<RectTransform>();
}

void Canvas::Refresh() {
    float s = scaleFactor();
    int w = Screen::width(), h = Screen::height();
    if (s == appliedScale_ && w == appliedWidth_ && h == appliedHeight_) {
        // Someone may have moved the canvas; keep it on the screen.
        Vec3 p = transform().position();
        if (p.x == w * 0.5f && p.y == h * 0.5f && p.z == 0.0f) return;
    }
    appliedScale_ = s;
    appliedWidth_ = w;
    appliedHeight_ = h;
    // Laying out a new rectangle moves its object to its anchors, so it is fetched, or added,
    // before the position is written.
    RectTransform& rt = rectTransform();
    transform().setLocalScale({s, s, 1.0f});
    transform().SetPositionAndRotation({w * 0.5f, h * 0.5f, 0.0f}, Quat::identity());
    rt.setPivot({0.5f, 0.5f});
    // A screen 1920 wide at scale 1.5 gives a rectangle 1280 units wide.
    rt.setSizeDelta({static_cast<float>(w) / s, static_cast<float>(h) / s});
}

void Canvas::OnCreate() {
    Refresh();
}

void Canvas::OnEnable() {
    auto& r = Canvases();
    // Enabling again takes a new number, so the canvas moves behind others of equal sortingOrder.
    enableSeq_ = ++r.seq;
    r.canvases.push_back(this);
}

void Canvas::OnDisable() {
    auto& r = Canvases();
    std::erase(r.canvases, this);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    ActiveCanvases(out);
    return out;
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvases().canvases) {
        Transform* p = c->transform().parent();
        if (p && p->object().GetComponentInParent<Canvas>()) continue;  // nested: part of the outer one
        out.push_back(c);
    }
    // Insertion sort: a handful of canvases, stable, and no merge buffer (std::stable_sort allocates).
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSeq_ < b->enableSeq_;
    };
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace eng
