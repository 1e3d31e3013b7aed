// The candidate list of a weapon: the damageable things it may aim at. It sits on (or under) a weapon
// object carried by a character and gathers health controllers two ways, each behind a switch: from
// the trigger volume on its own object (entries come and go with trigger enter and exit), and by a
// per-frame distance scan over the enemy registry. Every frame it prunes entries that are gone, dead
// (health fraction 0 or less) or, when scanning, beyond Range. It makes no choice among them: the
// weapon reading Targets applies its own aiming rule.
//
// There is no team or tag test: any health controller other than the owner's is listed. Distances are
// compared squared, in 3D; an entry exactly at Range is neither added nor pruned by the scan. Targets
// keeps insertion order and lists a controller at most once.
//
// It must not allocate per frame once its buffers have grown: the scan's membership test runs against
// a sorted copy of the list kept across frames (enemies × log(listed) rather than enemies × listed).
// It runs before the weapons (ExecutionOrder) so that they read a list pruned in the same frame.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class wep_TargetFinder final : public eng::Component {
public:
    static constexpr int ExecutionOrder = -10;  // before the weapons that read Targets

    eng::Handle<HealthController> Owner;  // never listed; looked up on the first frame when unset
    std::vector<eng::Handle<HealthController>> Targets;
    bool FindInTrigger = false;
    bool FindInRange = false;
    float Range = 0;

    wep_TargetFinder() = default;
    wep_TargetFinder(const wep_TargetFinder& other);

    static void Describe(eng::TypeInfo<wep_TargetFinder>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    bool Listed(const HealthController* hc) const;
    void Scan(float rangeSq);
    void Prune(float rangeSq);

    std::vector<const HealthController*> sorted_;  // the scan's membership index, rebuilt per scan
};
