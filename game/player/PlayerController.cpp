/*
 * Moves and turns the player, passes contact and melee damage to health controllers, and runs the
 * steps that follow death. Input code sets moveForward and targetForward: the first is read on
 * each physics step by MakeStep, the second is applied by Movement. Damage goes out through
 * ChangeHP, and the health controller answers through OnChangeHP, OnDamage and Death. IsAlive
 * gates walking, turning, contact damage and the attack cycle, so these stop without having to be
 * switched off one by one.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Quat.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyController.h"
#include "game/leveling/UI_MainManager.h"
#include "game/player/CameraController.h"
#include "game/run/EventsManager.h"
#include "game/run/LevelManager.h"

namespace {
constexpr float kProbeLength = 2.0f;   // how far ahead walking looks for ground to slide along
constexpr float kRunEndDelay = 2.0f;   // death to the end-of-run window
constexpr float kRemovalDelay = 7.0f;  // death to the object's removal
constexpr float kStrikePeriod = 2.5f;  // attack cycle
// Shorter than kStrikePeriod, so the lock is released 1 s before the next strike sets it again.
constexpr float kDamageLockTime = 1.5f;
constexpr int kStrikeAnimation = 3;
}  // namespace

void PlayerController::Describe(eng::TypeInfo<PlayerController>& t) {
    t.Base<Character_Base>();
    t.Field("animator", &PlayerController::animator);
    t.Field("speedWalk", &PlayerController::speedWalk, eng::Rule().AtLeast(0));
    t.Field("speedRotate", &PlayerController::speedRotate, eng::Rule().AtLeast(0));
    t.Field("deviationAngle", &PlayerController::deviationAngle);
    t.Field("physicMovement", &PlayerController::physicMovement);
    t.Field("forceMovement", &PlayerController::forceMovement);
    t.Field("healthController", &PlayerController::healthController);
    t.Field("radiusSearchArea", &PlayerController::radiusSearchArea);
    t.Field("angleDamage", &PlayerController::angleDamage);
    t.Field("moveForward", &PlayerController::moveForward);
    t.Field("targetForward", &PlayerController::targetForward);
    t.Field("lockDamageAnimations", &PlayerController::lockDamageAnimations);
    t.Method("Movement", &PlayerController::Movement);
    t.Method("Stop", &PlayerController::Stop);
    t.Method("AlignmentAngle", &PlayerController::AlignmentAngle);
}

bool PlayerController::IsAlive() const {
    const HealthController* h = healthController.get();
    // A player without a health controller counts as alive, so it can still walk, turn and attack.
    return h == nullptr || h->IsLIfe();
}

void PlayerController::OnCreate() {
    rigidbody = GetComponent<eng::RigidBody>();
}

void PlayerController::OnFirstFrame() {
    if (eng::Animator* a = animator.get()) a->SetBool("IsPause", true);
    // Starts from the current facing, so a call to Movement before any steering keeps the heading.
    targetForward = transform().forward();
    WriteHealthBar();
}

void PlayerController::OnPhysicsStep() {
    if (moveForward) MakeStep();
}

void PlayerController::MakeStep() {
    if (!IsAlive()) return;
    eng::Transform& t = transform();
    const float dt = eng::Time::deltaTime();  // the step's length
    if (physicMovement) {
        eng::Vec3 f = t.forward();
        // Flattened so that a tilted body is still pushed horizontally.
        f.y = 0;
        if (eng::RigidBody* body = rigidbody.get())
            body->AddForce(f.normalized() * forceMovement * dt, eng::ForceMode::Force);
    } else {
        const eng::Vec3 at = t.position();
        const eng::Vec3 forward = t.forward();
        const LevelManager* run = LevelManager::Instance.get();
        // Without a run manager the probe tests against all layers.
        const eng::LayerMask ground = run != nullptr ? run->terrainLayerMask : eng::LayerMask::All();
        eng::Vec3 direction = forward.normalized();
        // Adding the normal bends the step away from the surface, and normalizing keeps its length
        // at speedWalk * dt. For example, forward (0, 0, 1) and normal (0, 0.8, -0.6) sum to (0,
        // 0.8, 0.4), which becomes about (0, 0.89, 0.45), a climb. With no hit the step goes
        // straight ahead.
        if (auto hit = eng::PhysicsWorld::Get().Raycast(at, forward, kProbeLength, ground))
            direction = (forward + hit->normal).normalized();
        t.setPosition(at + direction * speedWalk * dt);
    }
    if (eng::Animator* a = animator.get()) {
        a->SetBool("IsPause", false);
        a->SetTrigger("Walk");
    }
}

void PlayerController::Stop() {
    if (eng::Animator* a = animator.get()) {
        // MakeStep sets this trigger on every step, so one still pending is cleared before the
        // pause state is set.
        a->ResetTrigger("Walk");
        a->SetBool("IsPause", true);
    }
}

void PlayerController::Movement() {
    if (!IsAlive()) return;
    if (targetForward.sqrMagnitude() < 1e-12f) return;  // no direction to face
    transform().setRotation(eng::Quat::LookRotation(targetForward, eng::Vec3::up()));
}

void PlayerController::AlignmentAngle(float angle) {
    transform().Rotate(eng::Vec3::up(), angle, eng::Space::Self);
}

void PlayerController::PlayAttackAnimation(int /*number*/) {}
void PlayerController::SetTargetAim(eng::Transform& /*targetAim*/) {}

void PlayerController::OnCollisionEnter(const eng::Collision& collision) {
    // The collision may carry no object, so this is tested before the component lookup.
    if (!IsAlive() || collision.object == nullptr) return;
    const EnemyController* enemy = collision.object->GetComponent<EnemyController>();
    if (enemy == nullptr) return;
    if (HealthController* h = healthController.get()) h->ChangeHP(-enemy->damage);
}

void PlayerController::OnChangeHP(float add_value) {
    // Healing and zero changes raise no signal.
    if (add_value >= 0) return;
    if (EventsManager* hub = EventsManager::Instance.get()) hub->Send_SIGNAL(EventSignal::PlayerGetHit);
}

bool PlayerController::WriteHealthBar() const {
    const UI_MainManager* hud = UI_MainManager::Instance.get();
    if (hud == nullptr) return false;
    const UI_InfoPanel* panel = hud->infoPanel.get();
    if (panel == nullptr) return false;
    SlopedSlider* bar = panel->ui_playerHP.get();
    if (bar == nullptr) return false;
    const HealthController* h = healthController.get();
    if (!IsAlive()) {
        bar->Show(0);  // the bar is empty when the player dies, not gliding down to it afterwards
        return true;
    }
    // For a living player only the bar's target is set; without a health controller that target is
    // 0.
    bar->destoValue = h != nullptr ? std::clamp(h->GetHealthPercent(), 0.0f, 1.0f) : 0.0f;
    return true;
}

void PlayerController::OnDamage() {
    // Comes before the lock test, so the bar follows the health even while hurt animations are
    // held back.
    WriteHealthBar();
    if (lockDamageAnimations) return;
    eng::Animator* a = animator.get();
    if (a == nullptr) return;
    // The variant is chosen before the trigger is set, so the number is in place when the animator
    // reacts.
    if (animatorData) a->SetInteger("DamageNumber", animatorData->RandomDamageNumber());
    a->SetTrigger("Damage");
}

void PlayerController::Death() {
    if (eng::Animator* a = animator.get()) {
        a->applyRootMotion = true;
        if (animatorData) a->SetInteger("DeathNumber", animatorData->RandomDeathNumber());
        a->SetTrigger("Death");
    }
    if (eng::RigidBody* body = rigidbody.get()) body->setKinematic(true);
    // Relies on IsAlive already being false here; otherwise the bar would get a target instead of
    // being emptied at once.
    WriteHealthBar();
    HandOverDeath();
}

void PlayerController::HandOverDeath() {
    LevelManager* run = LevelManager::Instance.get();
    if (run != nullptr) {
        if (CameraController* cam = run->cameraController.get()) cam->setEnabled(false);
    }
    // Captures nothing and looks the HUD up when it runs, so it holds no pointer to the player or
    // to a HUD that may be gone by then.
    auto endRun = [] {
        if (UI_MainManager* hud = UI_MainManager::Instance.get()) hud->PlayerDie();
    };
    if (run != nullptr) {
        run->StartTimer(kRunEndDelay, endRun);
    } else {
        // Without a run manager the wait runs on this object, which outlives it by 5 s.
        StartSequence([](auto action) -> eng::Sequence {
            // The action comes in as a parameter because parameters are copied into the
            // coroutine's frame and survive the wait; captures would be lost with the temporary
            // lambda.
            co_await eng::Wait::Seconds(kRunEndDelay);
            action();
        }(endRun));
    }
    eng::Engine::Current().Destroy(object(), kRemovalDelay);
}

bool PlayerController::CheckObjectInAngle(eng::Vec2 center, eng::Vec2 look, float angleDiapason05,
                                          eng::Vec2 point) {
    // Works on the angle between look and the line to the point, so neither needs unit length.
    // With center (0, 0), look (0, 1) and point (1, 10) the angle is about 5.7 degrees, outside a
    // half angle of 5.
    const eng::Vec2 v = point - center;
    const double d = static_cast<double>(look.magnitude()) * static_cast<double>(v.magnitude());
    double angle = 0;
    // A zero-length vector has no angle; skipping the division leaves it at 0.
    if (d >= 1e-15) {
        // Rounding can push the cosine just past 1, where acos returns NaN and a point straight
        // ahead would fail the test.
        const double c = std::clamp(static_cast<double>(eng::Vec2::Dot(look, v)) / d, -1.0, 1.0);
        angle = std::acos(c) * 57.29578;
    }
    return angle < angleDiapason05;
}

void PlayerController::SearchTarget_Forward() {
    const eng::Vec3 p = transform().position();
    const eng::Vec3 f = transform().forward();
    const float r = radiusSearchArea;
    // Collect first: a kill below takes the enemy out of the registry.
    std::vector<eng::Handle<HealthController>> struck;
    for (const EnemyController* enemy : EnemyController::enemies) {
        const eng::Vec3 e = enemy->transform().position();
        // The cheap square test runs before the angle test. Its corners reach beyond r: with r =
        // 1, an offset of (0.9, 0.9) passes at a distance of about 1.27.
        if (!(e.x > p.x - r && e.x < p.x + r && e.z > p.z - r && e.z < p.z + r)) continue;
        if (!CheckObjectInAngle({p.x, p.z}, {f.x, f.z}, angleDamage * 0.5f, {e.x, e.z})) continue;
        struck.push_back(enemy->healthController);
    }
    // Each handle is resolved just before its hit, so an entry that no longer resolves is skipped.
    for (auto& h : struck)
        if (HealthController* hc = h.get()) hc->ChangeHP(-damage);
}

void PlayerController::StartAttackCycle() {
    StartSequence(AttackCycle());
}

eng::Sequence PlayerController::AttackCycle() {
    while (IsAlive()) {
        // The wait comes first, so the first strike lands one full period after the cycle starts.
        co_await eng::Wait::Seconds(kStrikePeriod);
        if (!IsAlive()) break;  // died during the wait: the dead do not strike
        if (eng::Animator* a = animator.get()) {
            // Drops a pending hurt trigger so that it does not compete with the attack.
            a->ResetTrigger("Damage");
            a->SetInteger("AttackNumber", kStrikeAnimation);
            a->SetTrigger("Attack");
        }
        SearchTarget_Forward();
        lockDamageAnimations = true;
        // Runs as its own sequence: awaiting the release here would stretch the cycle from 2.5 s
        // to 4 s.
        StartSequence(ReleaseDamageLock());
    }
}

eng::Sequence PlayerController::ReleaseDamageLock() {
    co_await eng::Wait::Seconds(kDamageLockTime);
    lockDamageAnimations = false;
}
