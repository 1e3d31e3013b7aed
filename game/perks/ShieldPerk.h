// The shield perk: an endless cycle of a shield that is up for LifeTime seconds (the player immune,
// the shield visual shown) and down for Cooldown seconds. While it is up it counts the player's hits
// through the hub's PlayerGetHit signal: a shield of MaxHP n absorbs n - 1 hits and breaks on the
// n-th, whose damage lands (the signal comes before the health model's immunity test, and the break
// clears immunity at once). A break starts the cooldown at once; hits while it is down change
// nothing. The first up-phase begins at the end of the frame the perk was created in. Waits count
// scaled game time.
//
// Each item level is its own object; a level change destroys this one (which clears the player's
// immunity and stops its sequences) and the next level's object raises its own shield. The engine
// disables a destroyed object at the end of the frame, after the successor's shield came up: the
// old perk clears the immunity only while it is the one that set it.
//
// Beyond the cycle: each absorbed hit shows the next object of Cracks (all hidden when the shield
// comes up) and plays AbsorbSound; a break plays BreakSound. Missing parts (hub, run manager, player,
// visual, sounds) are skipped. Disabling or destroying the perk does not hide the visual: it goes
// with the perk's object.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Sequence.h"
#include "game/run/AudioSourceRandomizer.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class ShieldPerk : public eng::Component {
public:
    float LifeTime = 3;
    int MaxHP = 1;
    float Cooldown = 3;
    eng::Handle<eng::SceneObject> ShieldVisual;
    eng::SequenceHandle actionCoroutine;
    int hp = 0;
    std::vector<eng::Handle<eng::SceneObject>> Cracks;  // shown one more per absorbed hit
    eng::Handle<AudioSourceRandomizer> AbsorbSound;
    eng::Handle<AudioSourceRandomizer> BreakSound;

    ShieldPerk() = default;
    ShieldPerk(const ShieldPerk& o)
        : Component(o),
          LifeTime(o.LifeTime),
          MaxHP(o.MaxHP),
          Cooldown(o.Cooldown),
          ShieldVisual(o.ShieldVisual),
          hp(o.hp),
          Cracks(o.Cracks),
          AbsorbSound(o.AbsorbSound),
          BreakSound(o.BreakSound) {}

    // The hub's callback: the player is about to lose hit points.
    void PlayerGetHit();
    // The shield goes down now and the cooldown starts.
    void PerkRestart();

    // The shield is up: the shield-up sequence runs.
    bool isUp() const { return actionCoroutine.running(); }

    static void Describe(eng::TypeInfo<ShieldPerk>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    eng::Sequence Action_Coroutine();
    eng::Sequence Cooldown_Coroutine();
    void SetImmunity(bool on);
    void ShowCracks(int count) const;

    // The perk whose shield made the player immune. A replaced perk is disabled at the end of the
    // frame, after its successor raised its shield; it then leaves the successor's immunity alone.
    static inline eng::Handle<ShieldPerk> immunityHolder_;
    bool registered_ = false;
};
