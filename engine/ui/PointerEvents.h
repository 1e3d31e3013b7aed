// Pointer events of the UI and the handler interfaces components implement to receive them.
//
// A component receives an event kind by deriving from its interface (besides Component). The UI
// system finds receivers by climbing from the graphic hit by the pointer to the first object, the
// hit object included, with an enabled component that handles the kind; every enabled handler of
// that kind on that object is then called, in component order. A component that implements
// PointerEventFilter is asked per kind and counts as a handler only where it says so (the event
// relay handles only the kinds it has entries for).
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"

namespace eng {

class SceneObject;

enum class PointerEventKind { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };

struct PointerEventData {
    static constexpr int kMouse = -1;

    int pointerId = kMouse;  // -1 the mouse, else the finger id of a touch
    Vec2 position;           // screen pixels
    Vec2 delta;              // movement since the pointer's previous event
    Vec2 pressPosition;      // where the pointer went down
    bool dragging = false;   // a drag has begun on this pointer
    Handle<SceneObject>
        hitObject;  // the graphic hit when the pointer went down (or, for a click, at release)
    Handle<SceneObject> pressObject;  // the object that received the pointer down
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

class PointerEventFilter {
public:
    virtual ~PointerEventFilter() = default;
    virtual bool HandlesPointerEvent(PointerEventKind kind) const = 0;
};

}  // namespace eng
