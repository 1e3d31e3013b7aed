#include "avatar/input/TouchscreenButtonController.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/PointerEventRelay.h"

void TouchscreenButtonController::Describe(eng::TypeInfo<TouchscreenButtonController>& t) {
    t.Base<InputComponentController>();
    t.Field("button", &TouchscreenButtonController::button);
}

void TouchscreenButtonController::OnFirstFrame() {
    button = GetComponent<eng::Button>();
    auto& relay = object().AddComponent<eng::PointerEventRelay>();
    // The relay may outlive this source (removed on its own): its entries check first.
    eng::Handle<TouchscreenButtonController> self(this);
    relay.AddEntry(eng::PointerEventKind::PointerDown, [self](const eng::PointerEventData&) {
        if (TouchscreenButtonController* b = self.get()) {
            // A new press cancels the release still waiting for the previous tap.
            b->StopSequence(b->release_);
            b->output().setIsPressed(true);
        }
    });
    relay.AddEntry(eng::PointerEventKind::PointerUp, [self](const eng::PointerEventData&) {
        if (TouchscreenButtonController* b = self.get())
            b->release_ = b->StartSequence(b->ReleaseNextFrame());
    });
}

eng::Sequence TouchscreenButtonController::ReleaseNextFrame() {
    co_await eng::Wait::NextFrame();
    output().setIsPressed(false);
}
