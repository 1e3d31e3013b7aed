// The "drag to move" hint under the joystick: once the player first steers (a drag on the joystick,
// or the keys or the pad), the hint's label fades out over `fadeSeconds` of real time and its object
// is switched off; it has done its job for this run.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/player/JoystickController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class MoveHintFade final : public eng::Component {
public:
    eng::Handle<JoystickController> joystick;
    float fadeSeconds = 0.6f;

    static void Describe(eng::TypeInfo<MoveHintFade>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    eng::Handle<eng::Text> label_;
    float startAlpha_ = 1;
    float left_ = -1;  // seconds of fading left; negative: not started
};
