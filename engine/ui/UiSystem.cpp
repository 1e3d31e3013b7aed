/*
 * Routes pointers in two stages: a press decides which objects take part, and later events go to
 * those stored objects. PointerDown raycasts the canvases, climbs from the hit object to the
 * handlers and keeps them as handles in pointers_; PointerMove, PointerUp and PointerCancel read
 * that entry and pass copies of it to Send. Handlers run inside these calls and may call back in,
 * so the entry is stored or erased and ReportPointer has run before a handler sees the event.
 * OnFrameBegin feeds the same methods from Input.
 */
#include "engine/ui/UiSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng {
namespace {

// Asked twice per event: while choosing a receiver, and again just before the call, since an
// earlier handler may have disabled this component. The filter comes last, so it can only narrow
// what the component implements and never lets through a kind it has no interface for.
bool Handles(Component& c, PointerEventKind kind) {
    if (!c.isActiveAndEnabled() || c.isBeingDestroyed()) return false;
    bool implements = false;
    switch (kind) {
        case PointerEventKind::PointerDown:
            implements = dynamic_cast<PointerDownHandler*>(&c) != nullptr;
            break;
        case PointerEventKind::PointerUp:
            implements = dynamic_cast<PointerUpHandler*>(&c) != nullptr;
            break;
        case PointerEventKind::PointerClick:
            implements = dynamic_cast<PointerClickHandler*>(&c) != nullptr;
            break;
        case PointerEventKind::BeginDrag:
            implements = dynamic_cast<BeginDragHandler*>(&c) != nullptr;
            break;
        case PointerEventKind::Drag:
            implements = dynamic_cast<DragHandler*>(&c) != nullptr;
            break;
        case PointerEventKind::EndDrag:
            implements = dynamic_cast<EndDragHandler*>(&c) != nullptr;
            break;
    }
    if (!implements) return false;
    if (auto* f = dynamic_cast<PointerEventFilter*>(&c)) return f->HandlesPointerEvent(kind);
    return true;
}

// The reference casts throw std::bad_cast when the interface is absent, so call this only after
// Handles has returned true for the same component and kind.
void Call(Component& c, PointerEventKind kind, const PointerEventData& e) {
    switch (kind) {
        case PointerEventKind::PointerDown:
            dynamic_cast<PointerDownHandler&>(c).OnPointerDown(e);
            break;
        case PointerEventKind::PointerUp:
            dynamic_cast<PointerUpHandler&>(c).OnPointerUp(e);
            break;
        case PointerEventKind::PointerClick:
            dynamic_cast<PointerClickHandler&>(c).OnPointerClick(e);
            break;
        case PointerEventKind::BeginDrag:
            dynamic_cast<BeginDragHandler&>(c).OnBeginDrag(e);
            break;
        case PointerEventKind::Drag:
            dynamic_cast<DragHandler&>(c).OnDrag(e);
            break;
        case PointerEventKind::EndDrag:
            dynamic_cast<EndDragHandler&>(c).OnEndDrag(e);
            break;
    }
}

// A vector whose storage is kept between calls: it takes the spare's storage for its lifetime and
// hands it back, so steady use allocates nothing. A nested call (a handler sending an event of its
// own) finds the spare empty and starts a fresh vector.
template <class T>
class KeptVector {
public:
    // items starts empty, so the swap leaves the spare empty, which is what a nested call then
    // finds.
    explicit KeptVector(std::vector<T>& spare) : spare_(spare) { items.swap(spare_); }
    ~KeptVector() {
        // Clearing keeps the capacity but drops the elements, so the spare is always handed back
        // empty. After nesting, the larger storage wins: an outer vector of capacity 16 replaces a
        // nested call's 4, while an outer 4 leaves a spare of 16 in place.
        items.clear();
        if (items.capacity() > spare_.capacity()) items.swap(spare_);
    }
    KeptVector(const KeptVector&) = delete;
    KeptVector& operator=(const KeptVector&) = delete;

    std::vector<T> items;

private:
    std::vector<T>& spare_;
};

bool ObjectHandles(const SceneObject& o, PointerEventKind kind) {
    for (const auto& c : o.components())
        if (Handles(*c, kind)) return true;
    return false;
}

// The object that receives drag events: the first one handling either drag or begin drag.
SceneObject* FindDragHandler(SceneObject* start) {
    // Both kinds are tested on one object before climbing, so a child with only a begin-drag
    // handler wins over a parent with a drag handler.
    for (SceneObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (ObjectHandles(*o, PointerEventKind::Drag) || ObjectHandles(*o, PointerEventKind::BeginDrag))
            return o;
    return nullptr;
}

}  // namespace

UiSystem* UiSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<UiSystem>() : nullptr;
}

SceneObject* UiSystem::FindHandler(SceneObject* start, PointerEventKind kind) {
    // The climb includes the start object itself. A null start, as after a press over empty space,
    // gives null, and Send ignores a null target.
    for (SceneObject* o = start; o;
         o = o->transform().parent() ? &o->transform().parent()->object() : nullptr)
        if (ObjectHandles(*o, kind)) return o;
    return nullptr;
}

void UiSystem::Send(SceneObject* target, PointerEventKind kind, const PointerEventData& e) {
    if (!target || !target->activeInHierarchy() || target->isBeingDestroyed()) return;
    // Handlers may add or destroy components: hold handles, not references.
    static std::vector<Handle<Component>> spare;
    KeptVector<Handle<Component>> receivers(spare);
    // The receivers are collected before the first call, so a component added by a handler does
    // not get this event, and the component list is not being walked while handlers change it.
    for (const auto& c : target->components())
        if (Handles(*c, kind)) receivers.items.emplace_back(c.get());
    for (auto& h : receivers.items) {
        Component* c = h.get();
        if (!c || !Handles(*c, kind)) continue;
        // Ends the whole send rather than skipping one receiver: once a handler has deactivated
        // the object, none of the rest should hear the event.
        if (!target->activeInHierarchy() || target->isBeingDestroyed()) return;
        Call(*c, kind, e);
    }
}

// Runs before each raycast made for a press or a click, so that hit tests use rectangles fitted to
// the present state and not to the start of the frame.
void UiSystem::RefreshCanvases() {
    static std::vector<Canvas*> spare;
    KeptVector<Canvas*> canvases(spare);
    Canvas::ActiveCanvases(canvases.items);
    for (Canvas* c : canvases.items) c->Refresh();
}

// Uses the same four tests as Raycast; keep them alike, or the first entry here may differ from
// the object Raycast returns.
std::vector<Graphic*> UiSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<Graphic*> hits;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        std::vector<Graphic*> drawn = canvas->object().GetComponentsInChildren<Graphic>();
        for (Graphic* g : drawn)
            if (g->raycastTarget && g->isActiveAndEnabled() && !g->isBeingDestroyed() &&
                g->HitTest(screenPoint))
                hits.push_back(g);
    }
    // Drawn last is on top.
    return {hits.rbegin(), hits.rend()};
}

SceneObject* UiSystem::Raycast(Vec2 screenPoint) const {
    // Topmost first, stopping at the first hit.
    std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // Both loops run backwards: with canvases A then B in draw order, every graphic of B is tried
    // before the last one of A.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<Graphic*> drawn = (*c)->object().GetComponentsInChildren<Graphic>();
        for (auto g = drawn.rbegin(); g != drawn.rend(); ++g)
            if ((*g)->raycastTarget && (*g)->isActiveAndEnabled() && !(*g)->isBeingDestroyed() &&
                (*g)->HitTest(screenPoint))
                return &(*g)->object();
    }
    return nullptr;
}

// hitObject and pressObject date from the press, not from what is under the pointer now; PointerUp
// replaces hitObject for the click.
PointerEventData UiSystem::MakeEvent(int id, const Pointer& p, Vec2 delta) const {
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.dragging = p.dragging;
    e.hitObject = p.hit;
    e.pressObject = p.down;
    return e;
}

void UiSystem::PointerDown(int pointerId, Vec2 position) {
    // A second down for a held pointer counts as a move, so the objects chosen at the first press
    // still get their release.
    if (pointers_.count(pointerId)) {
        PointerMove(pointerId, position);
        return;
    }
    RefreshCanvases();
    SceneObject* hit = Raycast(position);
    Pointer p;
    p.position = p.pressPosition = position;
    p.order = ++order_;
    p.hit = hit;
    // These may be four different objects: an icon inside a button on a draggable panel can give
    // the button for the click and the panel for the drag.
    p.down = FindHandler(hit, PointerEventKind::PointerDown);
    p.up = FindHandler(hit, PointerEventKind::PointerUp);
    p.click = FindHandler(hit, PointerEventKind::PointerClick);
    p.drag = FindDragHandler(hit);
    // Stored before the send, so a handler that asks IsPointerDown or ends this pointer finds it.
    // The local copy stays valid if the entry goes.
    pointers_[pointerId] = p;
    ReportPointer();
    Send(p.down.get(), PointerEventKind::PointerDown, MakeEvent(pointerId, p, {}));
}

void UiSystem::PointerMove(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Vec2 delta = position - it->second.position;
    if (delta == Vec2{}) return;
    it->second.position = position;
    // Measured in a straight line from the press, not along the path: with a threshold of 10, a
    // press at (0,0) starts dragging at (6,8) but not at (6,7). Without a drag object the pointer
    // never counts as dragging.
    if (!it->second.dragging && it->second.drag &&
        (position - it->second.pressPosition).magnitude() >= dragThreshold) {
        it->second.dragging = true;
        it->second.order = ++order_;
        ReportPointer();
        Pointer p = it->second;  // handlers may add or end pointers
        Send(p.drag.get(), PointerEventKind::BeginDrag, MakeEvent(pointerId, p, delta));
    } else {
        ReportPointer();
    }
    // The begin-drag handler may have erased the entry, which would leave the old iterator
    // dangling, or pressed the same id afresh, which leaves dragging false.
    it = pointers_.find(pointerId);
    if (it == pointers_.end() || !it->second.dragging) return;
    Pointer p = it->second;
    Send(p.drag.get(), PointerEventKind::Drag, MakeEvent(pointerId, p, delta));
}

void UiSystem::PointerUp(int pointerId, Vec2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Vec2 delta = position - it->second.position;
    // The last stretch goes out as a move first, so a release past the threshold still begins a
    // drag. Its handlers may end the pointer, hence the new lookup.
    if (delta != Vec2{}) {
        PointerMove(pointerId, position);
        it = pointers_.find(pointerId);
        if (it == pointers_.end()) return;
    }
    Pointer p = it->second;
    // Erased before any send, so a nested release of this id does nothing and a new press made by
    // a handler is not lost.
    pointers_.erase(it);
    ReportPointer();
    PointerEventData e = MakeEvent(pointerId, p, {});
    Send(p.up.get(), PointerEventKind::PointerUp, e);
    if (SceneObject* click = p.click.get()) {
        RefreshCanvases();
        SceneObject* now = Raycast(position);
        // Compares click objects, not graphics: sliding from a button's icon to its label still
        // clicks if both lead to that button.
        if (FindHandler(now, PointerEventKind::PointerClick) == click) {
            PointerEventData ce = e;
            ce.hitObject = now;
            Send(click, PointerEventKind::PointerClick, ce);
        }
    }
    if (p.dragging) Send(p.drag.get(), PointerEventKind::EndDrag, e);
}

// Takes no position, so the events carry the last known one.
void UiSystem::PointerCancel(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer p = it->second;
    pointers_.erase(it);
    ReportPointer();
    PointerEventData e = MakeEvent(pointerId, p, {});
    Send(p.up.get(), PointerEventKind::PointerUp, e);
    if (p.dragging) Send(p.drag.get(), PointerEventKind::EndDrag, e);
}

void UiSystem::ReportPointer() {
    Engine* engine = Engine::CurrentOrNull();
    Input* input = engine ? engine->GetSystem<Input>() : nullptr;
    if (!input) return;
    const Pointer* best = nullptr;
    // Dragging outranks order. If pointer 1 drags with order 3 and pointer 2 is pressed with order
    // 5, pointer 1 is reported; once pointer 2 drags with order 6, it takes over.
    for (const auto& [id, p] : pointers_) {
        if (!best || (p.dragging && !best->dragging) ||
            (p.dragging == best->dragging && p.order > best->order))
            best = &p;
    }
    input->SetDragPointerPosition(best ? std::optional<Vec2>(best->position) : std::nullopt);
}

void UiSystem::OnFrameBegin() {
    Engine* engine = Engine::CurrentOrNull();
    Input* input = engine ? engine->GetSystem<Input>() : nullptr;
    if (input) input->OnFrameBegin();
    RefreshCanvases();
    // The canvases are already refreshed here, so layout is kept up even when input is not read.
    if (!readInput || !input) return;

    // Copies: handlers may feed input while we walk it.
    touchScratch_.assign(input->touches().begin(), input->touches().end());
    for (const Touch& t : touchScratch_) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Cancelled:
                PointerCancel(t.fingerId);
                break;
        }
    }
    Vec2 mouse = input->deviceMousePosition();
    // Press and release are tested separately, so a quick click within one frame sends both. Moves
    // without a held button end in PointerMove's lookup and send nothing.
    if (input->deviceMouseButtonDown(0))
        PointerDown(PointerEventData::kMouse, mouse);
    else if (input->deviceMouseMoved())
        PointerMove(PointerEventData::kMouse, mouse);
    // Cancel is tested before release, so a frame reporting both gives no click.
    if (input->deviceMouseCancelled())
        PointerCancel(PointerEventData::kMouse);
    else if (input->deviceMouseButtonUp(0))
        PointerUp(PointerEventData::kMouse, mouse);
}

}  // namespace eng
