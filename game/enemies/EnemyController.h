// The character component of every enemy: a Character_Base beside the enemy's HealthController on a
// physics-driven body. Each physics step, while it and the player live, it turns toward the player and
// pushes its body forward (a force of `speed` times the step, so the push per second of game time does
// not depend on the frame rate); it plays hurt and death animations; at death it becomes an inert corpse
// (kinematic, harmless, colliderless, on the corpse layer), drops a crystal and coins, asks the run manager
// for a loot chest when it carries awards, counts the kill, hands the corpse to the body budget and lets its
// dismemberment component cut limbs off: one fragment drawn at random for sure when the killing blow took
// at least severingBlow of MaxHP (a blast, a heavy hit), and each fragment by chance besides.
//
// The static registry `enemies` lists every living enemy in order of creation; the player's melee
// strike, the weapons' target finder and area damage walk it. Parts that may be missing (animator,
// animation data, run manager, HUD, body budget, dismemberment, a drop template) are skipped one by one:
// a death always runs to its end. The per-step push allocates nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Dismemberment.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/ObjectTemplate.h"
#include "game/loot/Awards.h"
#include "game/run/Character_Base.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class EnemyController : public Character_Base {
public:
    static constexpr int kCorpseLayer = 8;
    // Indices into crystalPrefabs.
    static constexpr int kSmallCrystal = 0;
    static constexpr int kMediumCrystal = 1;
    static constexpr int kBigCrystal = 2;
    static constexpr int kCoins = 3;

    eng::Handle<eng::Animator> animator;
    float speed = 1;  // default mode: force per second; alternative mode: the forward speed cap
    eng::Handle<eng::RigidBody> rigidbody;
    eng::Handle<HealthController> healthController;
    std::vector<eng::TemplateRef> crystalPrefabs;  // small, medium, big crystal, coins
    float smallCrystalChance = 0.4f;               // the drop thresholds are cumulative
    float mediumCrystalChance = 0.1f;
    float bigCrystalChance = 0.02f;
    float coinsChance = 0.2f;
    eng::Vec3 crystalSpawnOffset{0, 1.5f, 0};  // kept for designers; nothing reads it
    AwardsList awards;
    static inline std::vector<EnemyController*> enemies;
    bool AlternativeMovement = false;
    float pushForce = 0;
    eng::Handle<eng::Dismemberment> RDV;
    float severingBlow = 0.5f;              // share of MaxHP a killing blow needs to sever a limb for sure
    static inline float BodyLifetime = 10;  // seconds a corpse stays; set by the effect budget
    static inline int AliveEnemies = 0;     // started and not dead; cleared by the effect budget

    // Where the drop roll gets its uniform draws in [a, b]; empty: the engine's random source. Lets a
    // caller script the roll exactly.
    std::function<float(float a, float b)> dropDraw;

    EnemyController() = default;
    EnemyController(const EnemyController&) = default;

    // From the health controller.
    void OnChangeHP(float add_value) override;
    void OnDamage() override;
    void Death() override;

    // The living enemies whose position the run manager counts as on screen, in registry order. The
    // second form refills `out` (cleared first), for callers that ask every frame.
    static std::vector<EnemyController*> GetEnemiesInScreen();
    static void GetEnemiesInScreen(std::vector<EnemyController*>& out);

    // A cut of the dismemberment component finished: the fragments of that name come loose from
    // their joints and go 4 s later.
    void DismemberCompleted(const std::string& s);

    bool isDead() const { return dead_; }

    // Leaves the run without a death, to make room under the live-enemy budget: unlisted and no longer
    // counted at once, no drop, no kill, no corpse; the object goes at the end of the frame. Does
    // nothing for the dead.
    void Retire();

    static void Describe(eng::TypeInfo<EnemyController>& t);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void Unlist();

private:
    void DropCrystal();
    float Draw(float a, float b) const;
    void Drop(int index, const eng::Vec3& at);
    void MoveDefault(eng::RigidBody* body, const eng::Vec3& target, float dt);
    void MoveAlternative(eng::RigidBody* body, const eng::Vec3& target, float dt);

    void CutLimbs();

    bool dead_ = false;
    float lastBlow_ = 0;    // damage of the latest attempted hit
    bool counted_ = false;  // in AliveEnemies
};
