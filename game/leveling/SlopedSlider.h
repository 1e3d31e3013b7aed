// A bar that glides toward its target: every frame the shown value moves toward destoValue by at
// most fillSpeed per second of real (unscaled) time, so it keeps moving while the run is paused.
// SetMax() fills the bar to the top and restarts it from empty (the level-up animation); while that
// runs the bar ignores its target. Hiding the bar during the fill ends the fill where it would have
// ended (empty, following again); a bar without an image or with no speed skips straight there.
// Show() puts the bar at a value at once, without the glide (the health bar at the player's death).
#pragma once

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class SlopedSlider final : public eng::Component {
public:
    eng::Handle<eng::Image> fillImage;
    float fillSpeed = 0.8f;
    float destoValue = 0;
    float currentValue = 0;
    bool locked = false;

    float value() const { return destoValue; }
    void setValue(float v) { destoValue = v; }

    void SetMax();
    // Target and shown value both `v`, the fill written now; ignored while the level-up fill runs.
    void Show(float v);

    static void Describe(eng::TypeInfo<SlopedSlider>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    eng::Sequence FillToTop();
    void FinishFill();  // fill 0, shown value 0, following the target again

    // The running fill belongs to this instance: a copy starts without one.
    struct Fill {
        eng::SequenceHandle sequence;
        bool active = false;
        Fill() = default;
        Fill(const Fill& /*other*/) {}
        Fill& operator=(const Fill& /*other*/) { return *this; }
    };
    Fill fill_;
};
