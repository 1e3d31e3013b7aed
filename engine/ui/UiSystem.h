// The UI pass: keeps canvases fitted to the screen and routes pointers to UI components.
//
// At the start of every frame (after the input boundary, which it makes sure has run) it refreshes
// the canvases and turns the Input service's touches and device mouse (button 0) into pointer
// events: each touch is one pointer, by finger id, and the mouse is pointer -1. Tests and bots
// can skip Input and call PointerDown / PointerMove / PointerUp / PointerCancel directly; those
// run the handlers inside the call.
//
// Routing, per pointer, as on a touch screen:
//   - down: the topmost raycast-target graphic under the pointer is hit (canvases in draw order,
//     then hierarchy order under each; later is on top and blocks what is below). Pointer down
//     goes to the first object, climbing from the hit one, that handles it. The objects that
//     handle pointer up, click and dragging (a drag or begin-drag handler) are chosen the same way
//     now and keep their events for this press.
//   - move: once the pointer has moved dragThreshold pixels or more from where it went down,
//     begin drag goes to the drag object, then drag in the same move and every move after, each
//     with the position and the delta since the previous event.
//   - up: pointer up to its object; then click, only when the graphic under the pointer now leads
//     to the same click object; then end drag if a drag began. A drag does not cancel the click.
//   - cancel (a touch the platform cancelled): pointer up and end drag, never a click.
// Several pointers are independent. Handlers may destroy objects: a receiver that is gone, or no
// longer active and enabled, is skipped. The pointer that drives the latest drag (or else the
// latest pointer still down) is reported to Input as its pointer position.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/input/Input.h"
#include "engine/scene/EngineSystem.h"
#include "engine/ui/PointerEvents.h"

namespace eng {

class Graphic;
class SceneObject;

class UiSystem final : public EngineSystem {
public:
    float dragThreshold = 10.0f;  // pixels
    bool readInput = true;        // turn the Input service's touches and mouse into pointers

    // The current engine's UI system, or null.
    static UiSystem* Current();

    void OnFrameBegin() override;

    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void PointerCancel(int pointerId);
    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }

    // Every raycast-target graphic under the point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screenPoint) const;
    // The object of the topmost one, or null.
    SceneObject* Raycast(Vec2 screenPoint) const;

    // The object, from `start` up through its ancestors, that handles `kind`; null if none.
    static SceneObject* FindHandler(SceneObject* start, PointerEventKind kind);
    // Calls every enabled handler of `kind` on `target`.
    static void Send(SceneObject* target, PointerEventKind kind, const PointerEventData& e);

    static void RefreshCanvases();

private:
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        bool dragging = false;
        uint64_t order = 0;  // raised at the press and at the drag start
        Handle<SceneObject> hit, down, up, click, drag;
    };

    PointerEventData MakeEvent(int id, const Pointer& p, Vec2 delta) const;
    void ReportPointer();

    std::map<int, Pointer> pointers_;
    std::vector<Touch> touchScratch_;  // this frame's touches, storage kept between frames
    uint64_t order_ = 0;
};

}  // namespace eng
