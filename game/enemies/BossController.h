// A boss: a large enemy with a ground slam of its own, beside its EnemyController (which walks it to
// the player, deals its contact damage and runs its death).
//
// The slam is telegraphed. Once the boss's cooldown has run out and the living player stands within
// triggerDistance (planar), the boss marks the ground: the warning ring (a decal, 2 x slamRadius
// across) lies at the boss's position of that moment and stays there while the boss walks on,
// darkening over telegraphTime. Then the slam lands on that spot: the player is hurt by slamDamage
// only when standing inside the ring (planar distance to its centre at most slamRadius), and the
// cooldown starts again. Everything counts scaled time, so a paused run holds the slam.
//
// The static registry `bosses` lists the living bosses in order of arrival (the HUD's boss bar reads
// it). When the boss's health controller reports it dead, the boss leaves the registry, hides its ring
// and tells the stage (StageDirector) it is down; a final boss's death wins the stage.
#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/render/Decal.h"
#include "engine/scene/Component.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class BossController final : public eng::Component {
public:
    bool finalBoss = false;      // its death wins the stage
    float slamRadius = 4.5f;     // the ring's radius: the slam hurts inside it only
    float slamDamage = 30;       // hit points taken from a player inside the ring
    float telegraphTime = 1.3f;  // seconds the ring shows before the slam lands
    float slamCooldown = 4.5f;   // seconds from a slam to the next warning at the earliest
    float triggerDistance = 8;   // the player this near (planar) starts a warning
    eng::Handle<HealthController> health;
    eng::Handle<eng::Decal> warningRing;

    static inline std::vector<BossController*> bosses;

    // Whether a slam centred at `centre` reaches `point`: planar distance at most slamRadius.
    bool InsideSlam(const eng::Vec3& centre, const eng::Vec3& point) const;
    bool telegraphing() const { return telegraphing_; }
    const eng::Vec3& slamCentre() const { return centre_; }
    bool isDown() const { return down_; }

    static void Describe(eng::TypeInfo<BossController>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void StartWarning();
    void Land();
    void ShowRing(float progress);
    void GoDown();
    void Unlist();

    bool listed_ = false;
    bool down_ = false;
    bool telegraphing_ = false;
    float cooldown_ = 0;
    float warned_ = 0;  // seconds the current warning has shown
    eng::Vec3 centre_;
};
