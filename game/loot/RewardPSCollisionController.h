// Turns the hits of an award effect's particles into the award's CollisionAction calls, each carrying
// the share of the amount those particles stand for. It sits on the root of an award's effect
// template, next to the particle system; the chest fills add_count, maxCountExperience, player and
// award right after it copies the effect.
//
// Per collision callback with k hits on one object: a share of add_count x k while the total stays
// below maxCountExperience; otherwise the rest up to maxCountExperience, after which the component
// removes itself. When it goes (that last share, DestroyAll, its object's end) it delivers what is
// still undelivered, provided its player and the run's player are still there (not on a scene
// unload), and removes its effect object. The shares thus add up to exactly maxCountExperience.
// The collision buffer is made once and reused, so a share allocates nothing.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/loot/Award.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class RewardPSCollisionController final : public eng::Component {
public:
    float add_count = 1;               // units one particle hit stands for
    float currentCountExperience = 0;  // units delivered so far
    float maxCountExperience = 0;      // units to deliver in total
    eng::Handle<eng::SceneObject> player;
    std::shared_ptr<const Award> award;
    eng::Handle<eng::ParticleSystem> part;
    std::vector<eng::ParticleCollisionEvent> collisionEvents;

    RewardPSCollisionController() = default;
    RewardPSCollisionController(const RewardPSCollisionController& other);

    // Removes every reward component in the loaded scenes; each delivers its rest as it goes.
    static void DestroyAll();

    static void Describe(eng::TypeInfo<RewardPSCollisionController>& t);

protected:
    void OnEnable() override;
    void OnParticleCollision(eng::SceneObject& other) override;
    void OnDestroyed() override;

private:
    void Deliver(float share);

    bool prepared_ = false;
};
