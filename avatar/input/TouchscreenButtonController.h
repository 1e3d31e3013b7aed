// A touchscreen button: a pointer going down on its own UI element presses the output record at
// once; the pointer coming up releases it one frame later, so a tap that goes down and up within one
// frame still reads pressed for at least one frame (and one physics step at the usual rates). A new
// press cancels a release still waiting, so a quick second tap stays pressed while the finger is down.
// Process() does nothing: pointer events drive it. On the desktop the mouse presses it like a finger.
//
// At its first frame it fetches the Button on its object and adds a pointer-event relay there.
#pragma once

#include "avatar/input/InputComponentController.h"
#include "engine/core/Handle.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/Button.h"

class TouchscreenButtonController final : public InputComponentController {
public:
    eng::Handle<eng::Button> button;

    static void Describe(eng::TypeInfo<TouchscreenButtonController>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Sequence ReleaseNextFrame();
    eng::SequenceHandle release_;
};
