// Removes its own object t seconds of game time after its first frame (0: at the end of that frame).
// Projectile and effect templates carry it so that what they spawn ends by itself; the countdown stands
// still while the game is paused.
#pragma once

#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class TimedDestroy final : public eng::Component {
public:
    float t = 0;  // seconds

    TimedDestroy() = default;
    TimedDestroy(const TimedDestroy&) = default;

    static void Describe(eng::TypeInfo<TimedDestroy>& t);

protected:
    void OnFirstFrame() override;
};
