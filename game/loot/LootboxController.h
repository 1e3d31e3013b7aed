// A loot chest: opens after its delay, grants each award of its list at once and releases the awards'
// particles toward the player, waits, closes and removes the chest copy it sits on. The run manager
// creates chests where enemies die and hands over the enemy's own loot list.
//
// The sequence (scaled time): raise addingStatus, wait timeOpening; then within one frame, per entry
// in list order: copy the award's effect template, move its particle system to posPS, make its first
// burst emit one particle per stackCount units evenly over the system's duration (one particle when
// that comes to none, standing for the whole amount), aim it at the player (homing on the player's
// transform, collisions with the player's layer), hand its reward component the amount, play it, and
// grant the whole amount through Adding. Then wait timeAction, lower addingStatus, wait timeClosure and
// remove the chest's topmost object. When the player is gone at an entry, the chest removes itself
// (and the effect copy it just made) and grants nothing more. Entries without an award are skipped;
// an effect template without a particle system or an emission burst is refused with one log line and
// its entry is granted without an effect.
//
// The chest keeps its own copy of the list's vector, holding the caller's records (not copies), so an
// enemy destroyed while the chest runs takes nothing away from it. It only reads the records.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/loot/Awards.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class LootboxController : public eng::Component {
public:
    float timeOpening = 0;  // seconds between the start and the release of the effects
    float timeAction = 0;   // seconds after the release
    float timeClosure = 0;  // seconds between the end of the hand-out and the removal
    // Raised while a chest hands out; the first chest to begin closing lowers it for all.
    static inline bool addingStatus = false;
    eng::Handle<eng::SceneObject> posPS;  // where the effects start

    LootboxController() = default;
    LootboxController(const LootboxController& other);

    // Called once, right after the chest is created: takes the list's records and starts opening.
    virtual void PlayLoot(AwardsList& loot);

    const AwardsList& lootList() const { return loot; }

    static void Describe(eng::TypeInfo<LootboxController>& t);

protected:
    AwardsList loot;

private:
    eng::Sequence ParticleGeneration();
    // Copies and starts the entry's effect; false when the player is gone (the chest then ends).
    bool ReleaseEffect(const Awards& entry, eng::SceneObject& player);
    // The chest copy this controller belongs to (its topmost object).
    void RemoveChest();

    size_t current_ = 0;
    eng::Handle<eng::SceneObject> clonePS_;
    eng::Handle<eng::ParticleSystem> ps_;
    int countPS_ = 0;
};
