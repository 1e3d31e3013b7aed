/*
 * Runs the slam as a small state machine, from cooldown to warning to landing and back, until the
 * boss goes down for good. OnUpdate drives it and tests health first, so a boss found dead does
 * not land a pending slam. The warning fixes the centre that both the ring and the landing use.
 * Arrival, death and destruction keep the shared boss list in step, and the run statistics and the
 * stage hear of a death once.
 */
#include "game/enemies/BossController.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/player/PlayerController.h"
#include "game/run/LevelManager.h"
#include "game/run/RunStats.h"
#include "game/run/StageDirector.h"

namespace {

// Leaves height out and stays squared, so callers compare it with a squared radius and need no
// square root.
float PlanarDistanceSq(const eng::Vec3& a, const eng::Vec3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

PlayerController* LivingPlayer() {
    LevelManager* run = LevelManager::Instance.get();
    PlayerController* player = run != nullptr ? run->player.get() : nullptr;
    return player != nullptr && player->IsAlive() ? player : nullptr;
}

}  // namespace

void BossController::Describe(eng::TypeInfo<BossController>& t) {
    t.Field("finalBoss", &BossController::finalBoss);
    t.Field("slamRadius", &BossController::slamRadius, eng::Rule().AtLeast(0));
    t.Field("slamDamage", &BossController::slamDamage, eng::Rule().AtLeast(0));
    t.Field("telegraphTime", &BossController::telegraphTime, eng::Rule().AtLeast(0.05));
    t.Field("slamCooldown", &BossController::slamCooldown, eng::Rule().AtLeast(0));
    t.Field("triggerDistance", &BossController::triggerDistance, eng::Rule().AtLeast(0));
    t.Field("health", &BossController::health);
    t.Field("warningRing", &BossController::warningRing);
}

bool BossController::InsideSlam(const eng::Vec3& centre, const eng::Vec3& point) const {
    return PlanarDistanceSq(centre, point) <= slamRadius * slamRadius;
}

void BossController::OnFirstFrame() {
    bosses.push_back(this);
    listed_ = true;
    RunStats::BossArrived();
    cooldown_ = slamCooldown * 0.5f;  // the first warning comes soon after it arrives
    if (eng::Decal* ring = warningRing.get()) ring->object().SetActive(false);
}

void BossController::OnUpdate() {
    if (down_) return;
    const HealthController* h = health.get();
    // A missing health controller counts as death: a boss without one goes down on its first
    // update.
    if (h == nullptr || !h->IsLIfe()) {
        GoDown();
        return;
    }
    const float dt = eng::Time::deltaTime();
    if (telegraphing_) {
        warned_ += dt;
        if (warned_ >= telegraphTime) {
            Land();
        } else {
            ShowRing(warned_ / telegraphTime);
        }
        // The cooldown stands still while a warning shows; Land sets it anew.
        return;
    }
    cooldown_ -= dt;
    // The cooldown keeps falling below 0 while the player is out of reach, so the warning starts
    // on the first update that finds the player near enough.
    if (cooldown_ > 0) return;
    const PlayerController* player = LivingPlayer();
    if (player == nullptr) return;
    const float reach = triggerDistance * triggerDistance;
    if (PlanarDistanceSq(player->transform().position(), transform().position()) <= reach) StartWarning();
}

void BossController::StartWarning() {
    telegraphing_ = true;
    warned_ = 0;
    centre_ = transform().position();
    if (eng::Decal* ring = warningRing.get()) {
        ring->size = slamRadius * 2;
        ring->object().SetActive(true);
    }
    ShowRing(0);
}

void BossController::ShowRing(float progress) {
    eng::Decal* ring = warningRing.get();
    if (ring == nullptr) return;
    // The ring is the boss's child but marks the ground where the warning began.
    ring->transform().setPosition(centre_);
    // Set on every call, because the ring would otherwise turn with the boss it hangs under.
    ring->transform().setRotation(eng::Quat::identity());
    // From warning to landing the second colour component falls from 0.5 to 0.15 and the last
    // rises from 0.35 to 0.95; halfway they are 0.325 and 0.65.
    const float p = std::clamp(progress, 0.0f, 1.0f);
    ring->color = eng::Color{1.0f, 0.15f + 0.35f * (1 - p), 0.05f, 0.35f + 0.6f * p};
}

void BossController::Land() {
    // State and cooldown are settled before the hit test, so a miss costs the boss the same full
    // cooldown as a hit.
    telegraphing_ = false;
    cooldown_ = slamCooldown;
    if (eng::Decal* ring = warningRing.get()) ring->object().SetActive(false);
    PlayerController* player = LivingPlayer();
    if (player == nullptr || !InsideSlam(centre_, player->transform().position())) return;
    if (HealthController* hp = player->healthController.get()) hp->ChangeHP(-slamDamage);
}

void BossController::GoDown() {
    // OnUpdate returns on this flag from now on, which keeps the kill from being counted twice.
    down_ = true;
    telegraphing_ = false;
    if (eng::Decal* ring = warningRing.get()) ring->object().SetActive(false);
    // Leaves the list before the stage is told, so the stage finds only the remaining bosses in
    // it.
    Unlist();
    RunStats::BossKilled();
    if (StageDirector* stage = StageDirector::Instance.get()) stage->BossDown(*this);
}

// Reached from both death and destruction; the flag turns the second call into a no-op. Without
// the call on destruction the list would keep a dangling pointer.
void BossController::Unlist() {
    if (!listed_) return;
    listed_ = false;
    std::erase(bosses, this);
}

void BossController::OnDestroyed() {
    Unlist();
}
