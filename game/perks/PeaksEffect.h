// The rising spikes of a spike zone. On its first frame every spike of `peaks` draws a delay, a
// target world height and a speed (three draws per spike, in list order) and is turned about the
// world vertical by a random angle in [0, 90] degrees; from then on, once per physics step, each
// spike whose delay has passed moves up by speed x step until its world height reaches its target
// (it may end up to one step above it). The rising sequence ends when every spike is up.
//
// Stop() ends the rising sequence first and then sinks every spike above its start height back down
// by speed x step per physics step until none is above it; a spike that was still waiting for its
// delay never moves. Stop before the first frame (no records yet) does nothing, and a second Stop
// restarts the sinking rather than doubling its speed. The effect moves transforms only: no
// colliders, no damage. Missing spikes are skipped.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "game/perks/Peak.h"
#include "game/perks/ScriptEffect.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class PeaksEffect : public ScriptEffect {
public:
    std::vector<eng::Handle<eng::SceneObject>> peaks;  // the spikes, in the order they are handled
    float minHeight = 5;                               // world height range of the targets
    float maxHeight = 15;
    float minTime = 1;  // delay range, seconds
    float maxTime = 2;
    float minSpeed = 1;  // speed range, units per second
    float maxSpeed = 2;
    std::vector<Peak> peaksData;  // one per spike, built on the first frame

    PeaksEffect() = default;
    PeaksEffect(const PeaksEffect& o)
        : ScriptEffect(o),
          peaks(o.peaks),
          minHeight(o.minHeight),
          maxHeight(o.maxHeight),
          minTime(o.minTime),
          maxTime(o.maxTime),
          minSpeed(o.minSpeed),
          maxSpeed(o.maxSpeed) {}

    // Starts the sinking sequence (see the top of this file).
    void Stop() override;

    // Whether the rising sequence still runs.
    bool rising() const { return rising_.running(); }

    static void Describe(eng::TypeInfo<PeaksEffect>& t);

protected:
    void OnFirstFrame() override;

private:
    eng::Sequence SpawnEffect_Coroutine();
    eng::Sequence StopEffect_Coroutine();

    eng::SequenceHandle rising_;
    eng::SequenceHandle sinking_;
};
