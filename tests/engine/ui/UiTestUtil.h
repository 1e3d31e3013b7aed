// Small builders for UI tests: a canvas, rectangles with images, and a handler that records events.
#pragma once

#include <string>

#include "engine/core/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace eng::test {

// Sets the screen size for one test and puts the default back afterwards.
class ScreenSize {
public:
    ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::SetSize(w_, h_); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

private:
    int w_, h_;
};

inline Canvas& MakeCanvas(TestScene& scene, std::string name = "Canvas") {
    return scene.Create(std::move(name)).AddComponent<Canvas>();
}

// A rectangle under `parent` with fixed anchors at the parent's bottom-left corner: its pivot
// (bottom-left too) sits at `pos` in parent units from that corner.
inline RectTransform& MakeRect(TestScene& scene, SceneObject& parent, std::string name, Vec2 pos, Vec2 size) {
    SceneObject& o = scene.Create(std::move(name), &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.setAnchors({0, 0}, {0, 0});
    rt.setPivot({0, 0});
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    return rt;
}

// The same with an image on it (a raycast target).
inline SceneObject& MakeImage(TestScene& scene, SceneObject& parent, std::string name, Vec2 pos, Vec2 size) {
    RectTransform& rt = MakeRect(scene, parent, std::move(name), pos, size);
    rt.object().AddComponent<Image>();
    return rt.object();
}

// Appends "<object>:<event>" (with the position for drags) to a shared log.
class EventRecorder final : public Component,
                            public PointerDownHandler,
                            public PointerUpHandler,
                            public PointerClickHandler,
                            public BeginDragHandler,
                            public DragHandler,
                            public EndDragHandler {
public:
    explicit EventRecorder(std::string* log) : log_(log) {}
    EventRecorder(const EventRecorder&) = default;

    void OnPointerDown(const PointerEventData& e) override { Add("down", e, false); }
    void OnPointerUp(const PointerEventData& e) override { Add("up", e, false); }
    void OnPointerClick(const PointerEventData& e) override { Add("click", e, false); }
    void OnBeginDrag(const PointerEventData& e) override { Add("begin", e, true); }
    void OnDrag(const PointerEventData& e) override { Add("drag", e, true); }
    void OnEndDrag(const PointerEventData& e) override { Add("end", e, true); }

private:
    void Add(const char* what, const PointerEventData& e, bool withPosition) {
        *log_ += object().name() + ":" + what;
        if (e.pointerId != PointerEventData::kMouse) *log_ += "#" + std::to_string(e.pointerId);
        if (withPosition) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "(%g,%g d%g,%g)", e.position.x, e.position.y, e.delta.x,
                          e.delta.y);
            *log_ += buf;
        }
        *log_ += " ";
    }
    std::string* log_;
};

}  // namespace eng::test
