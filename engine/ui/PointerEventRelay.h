// A component that turns pointer events on its object into callbacks, added at run time.
//
// Each entry pairs an event kind with a callback; an event calls every entry of its kind in the
// order added. The relay counts as a handler only for kinds it has live entries for, so events of
// other kinds climb past it to the object's ancestors as if it were not there. A copy of the relay
// starts without entries: callbacks belong to whoever added them.
#pragma once

#include <array>
#include <functional>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class PointerEventRelay final : public Component,
                                public PointerEventFilter,
                                public PointerDownHandler,
                                public PointerUpHandler,
                                public PointerClickHandler,
                                public BeginDragHandler,
                                public DragHandler,
                                public EndDragHandler {
public:
    static void Describe(TypeInfo<PointerEventRelay>& t);
    PointerEventRelay() = default;
    PointerEventRelay(const PointerEventRelay& other) : Component(other) {}

    using Callback = std::function<void(const PointerEventData&)>;

    // Adds an entry; the id removes it through RemoveEntry(kind, id).
    CallbackId AddEntry(PointerEventKind kind, Callback callback) {
        return List(kind).Add(std::move(callback));
    }
    bool RemoveEntry(PointerEventKind kind, CallbackId id) { return List(kind).Remove(id); }
    size_t entryCount(PointerEventKind kind) const { return lists_[static_cast<size_t>(kind)].size(); }

    bool HandlesPointerEvent(PointerEventKind kind) const override { return entryCount(kind) > 0; }
    void OnPointerDown(const PointerEventData& e) override { List(PointerEventKind::PointerDown).Invoke(e); }
    void OnPointerUp(const PointerEventData& e) override { List(PointerEventKind::PointerUp).Invoke(e); }
    void OnPointerClick(const PointerEventData& e) override {
        List(PointerEventKind::PointerClick).Invoke(e);
    }
    void OnBeginDrag(const PointerEventData& e) override { List(PointerEventKind::BeginDrag).Invoke(e); }
    void OnDrag(const PointerEventData& e) override { List(PointerEventKind::Drag).Invoke(e); }
    void OnEndDrag(const PointerEventData& e) override { List(PointerEventKind::EndDrag).Invoke(e); }

private:
    CallbackList<const PointerEventData&>& List(PointerEventKind kind) {
        return lists_[static_cast<size_t>(kind)];
    }
    std::array<CallbackList<const PointerEventData&>, 6> lists_;
};

}  // namespace eng
