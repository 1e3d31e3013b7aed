// The arena's pulse weapon: it hurts every living enemy within `radius` of its carrier every
// `period` seconds of game time (at least 0.05 s; the countdown carries its overshoot over, so the beat
// keeps its rate at any frame length) and flashes a ring on the ground. It does nothing while its
// carrier is dead. The pulse, nova and storm items of the catalogue carry it.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"

namespace eng {
class Transform;
template <class T>
class TypeInfo;
}  // namespace eng

namespace arena {

class ArenaPulse final : public eng::Component {
public:
    float period = 1.5f;
    float radius = 3;
    float damage = 10;
    eng::Handle<eng::Transform> ring;  // a flat disc shown for a moment at each pulse

    ArenaPulse() = default;
    ArenaPulse(const ArenaPulse& o)
        : Component(o), period(o.period), radius(o.radius), damage(o.damage), ring(o.ring) {}

    static void Describe(eng::TypeInfo<ArenaPulse>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    float Period() const;
    void Beat();
    void Strike();

    eng::Handle<PlayerController> carrier_;
    std::vector<eng::Handle<HealthController>> struck_;  // reused between pulses
    float flash_ = 0;
    float untilBeat_ = 0;  // game seconds to the next pulse
    int creditId_ = -1;    // the loadout item its kills count for
};

}  // namespace arena
