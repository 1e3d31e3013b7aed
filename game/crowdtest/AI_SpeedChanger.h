// The crowd scenes' speed slider: the slider's value v in [0, 1] sets the speed shared by every
// crowd agent to v * 15 + 1 (1 to 16 units a second), switches the shared speed on and shows it in
// the label. On its first frame the slider shows the shared speed as it stands, without switching it
// on; the component listens to the slider itself.
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class AI_SpeedChanger final : public eng::Component {
public:
    eng::Handle<eng::Slider> Sldr;
    eng::Handle<eng::Text> SpeedTxt;

    AI_SpeedChanger() = default;
    AI_SpeedChanger(const AI_SpeedChanger&) = default;

    // Bound to the slider's value change.
    void OnSpeedChange();

    static void Describe(eng::TypeInfo<AI_SpeedChanger>& t);

protected:
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    void Show(float speed);
    void OnSliderMoved(float) { OnSpeedChange(); }

    eng::Handle<eng::Slider> listening_;
};
