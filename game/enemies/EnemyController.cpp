/*
 * Carries one enemy from creation to death: it joins the shared list when created, counts as alive
 * from its first frame, and chases the living player in physics steps. Death drops loot, counts
 * the kill, hands the body to the corpse pool and may cut limbs, while Retire removes the enemy
 * without any of that. Both test dead_ first and give the alive count back only if this enemy had
 * been added to it. OnChangeHP records the last blow, which CutLimbs later weighs.
 */
#include "game/enemies/EnemyController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/crowdtest/SimplestAI.h"
#include "game/effects/LevelQualitySettings.h"
#include "game/effects/ObjectLimitPool.h"
#include "game/leveling/UI_MainManager.h"
#include "game/run/LevelManager.h"

namespace {
constexpr float kProbeLength = 2;  // the ground probe ahead of a default-mode enemy
// The probe starts this far above the feet: a ray along the floor from the very sole grazes the floor
// the enemy stands on and, by rounding, meets it at once, which would tilt every push upward.
constexpr float kProbeLift = 0.05f;
constexpr float kCutChance = 0.2f;        // per fragment, at death
constexpr float kFallenLimbLifetime = 4;  // seconds a freed limb stays
}  // namespace

void EnemyController::Describe(eng::TypeInfo<EnemyController>& t) {
    t.Base<Character_Base>();
    t.Field("animator", &EnemyController::animator);
    t.Field("speed", &EnemyController::speed, eng::Rule().AtLeast(0));
    t.Field("rigidbody", &EnemyController::rigidbody);
    t.Field("healthController", &EnemyController::healthController);
    t.Field("crystalPrefabs", &EnemyController::crystalPrefabs);
    t.Field("smallCrystalChance", &EnemyController::smallCrystalChance, eng::Rule().Between(0, 1));
    t.Field("mediumCrystalChance", &EnemyController::mediumCrystalChance, eng::Rule().Between(0, 1));
    t.Field("bigCrystalChance", &EnemyController::bigCrystalChance, eng::Rule().Between(0, 1));
    t.Field("coinsChance", &EnemyController::coinsChance, eng::Rule().Between(0, 1));
    t.Field("crystalSpawnOffset", &EnemyController::crystalSpawnOffset);
    t.Field("awards", &EnemyController::awards);
    t.Field("AlternativeMovement", &EnemyController::AlternativeMovement);
    t.Field("pushForce", &EnemyController::pushForce, eng::Rule().AtLeast(0));
    t.Field("RDV", &EnemyController::RDV);
    t.Field("severingBlow", &EnemyController::severingBlow, eng::Rule().AtLeast(0));
    t.Method("DismemberCompleted", &EnemyController::DismemberCompleted);
}

void EnemyController::OnCreate() {
    dead_ = false;  // a copy of a corpse is a new, living enemy
    // The copy has not been added to AliveEnemies yet; its own first frame does that.
    counted_ = false;
    enemies.push_back(this);
}

void EnemyController::OnFirstFrame() {
    if (!animator) animator = GetComponent<eng::Animator>();
    if (eng::Animator* a = animator.get()) a->SetTrigger("Walk");
    if (!RDV) RDV = GetComponentInChildren<eng::Dismemberment>();
    // This subscription leads from a cut made in CutLimbs to the freeing and timed removal of the
    // limb in DismemberCompleted.
    if (eng::Dismemberment* d = RDV.get()) d->OnCutCompleted.Add(this, &EnemyController::DismemberCompleted);
    // An enemy that died before its first frame is never counted, and counted_ staying false kept
    // Death from lowering the total.
    if (!dead_) {
        ++AliveEnemies;
        counted_ = true;
    }
}

// The enemy leaves the count and the list at once, whenever the destruction itself takes effect.
// Setting dead_ also turns a later Death call into a no-op, so a retired enemy brings no loot and
// no kill.
void EnemyController::Retire() {
    if (dead_) return;
    dead_ = true;
    if (counted_) --AliveEnemies;
    counted_ = false;
    Unlist();
    eng::Engine::Current().Destroy(object());
}

void EnemyController::OnPhysicsStep() {
    if (dead_) return;
    // Stops the chase once health is gone, even if Death has not run yet. An enemy without a
    // health controller keeps moving.
    if (const HealthController* hc = healthController.get(); hc && !hc->IsLIfe()) return;
    const LevelManager* run = LevelManager::Instance.get();
    // MoveDefault uses LevelManager::Instance again without a test and relies on this one.
    if (run == nullptr) return;
    const PlayerController* player = run->player.get();
    if (player == nullptr || !player->IsAlive()) return;

    const eng::Vec3 target = player->transform().position();
    const float dt = eng::Time::deltaTime();  // the step's length
    eng::RigidBody* body = rigidbody.get();
    if (AlternativeMovement)
        MoveAlternative(body, target, dt);
    else
        MoveDefault(body, target, dt);
}

void EnemyController::MoveDefault(eng::RigidBody* body, const eng::Vec3& target, float dt) {
    eng::Transform& t = transform();
    // Looks at the player's actual position, height included, so the enemy tilts toward a player
    // above or below it. Without a body this turn is all that happens.
    t.LookAt(target, eng::Vec3::up());
    if (body == nullptr) return;
    // Cancels spin left by collisions, which would otherwise work against the facing just set.
    body->setAngularVelocity(eng::Vec3::zero());
    const eng::Vec3 from = t.position() + eng::Vec3::up() * kProbeLift;
    // A slope ahead with normal (0, 0.8, -0.6) turns a forward of (0, 0, 1) into a push of about
    // (0, 0.89, 0.45).
    eng::Vec3 dir = t.forward().normalized();
    // On a slope or a step ahead, push along the surface rather than into it.
    if (auto hit = eng::PhysicsWorld::Get().Raycast(from, dir, kProbeLength,
                                                    LevelManager::Instance->terrainLayerMask))
        dir = (dir + hit->normal).normalized();
    // In this mode speed scales a force and is no limit: nothing here caps the velocity.
    body->AddForce(dir * speed * dt, eng::ForceMode::Force);
}

void EnemyController::MoveAlternative(eng::RigidBody* body, const eng::Vec3& target, float dt) {
    eng::Transform& t = transform();
    const eng::Vec3 at = t.position();
    // Takes the target at the enemy's own height, so it turns about the vertical only and stays
    // upright.
    t.LookAt({target.x, at.y, target.z}, eng::Vec3::up());
    if (body == nullptr) return;
    body->setAngularVelocity(eng::Vec3::zero());
    const eng::Vec3 forward = t.forward();
    // Here speed is a cap on forward velocity and pushForce does the pushing. At speed 3, a body
    // already moving forward at 3.2 gets no force; sideways motion does not count.
    if (speed > eng::Vec3::Dot(body->velocity(), forward))
        body->AddForce(forward * pushForce * dt, eng::ForceMode::Force);
}

void EnemyController::OnDamage() {
    eng::Animator* a = animator.get();
    if (a == nullptr) return;
    // The number goes in before the trigger, so the animator has the chosen variant when the
    // trigger fires.
    if (animatorData) a->SetInteger("DamageNumber", animatorData->RandomDamageNumber());
    a->SetTrigger("Damage");
}

void EnemyController::Death() {
    if (dead_) return;
    // Set before the other steps, so a second call, even one made from within them, changes
    // nothing.
    dead_ = true;
    if (counted_) --AliveEnemies;
    counted_ = false;

    if (eng::Animator* a = animator.get()) {
        if (animatorData) a->SetInteger("DeathNumber", animatorData->RandomDeathNumber());
        a->SetTrigger("Death");
    }

    // The body stays in the scene for a while, so the enemy must leave the list of the living here
    // and not wait for its destruction.
    Unlist();
    // A crowd test agent on the enemy stops running and its lifetime ends with the enemy.
    if (SimplestAI* runner = GetComponent<SimplestAI>()) runner->setEnabled(false);

    // A kinematic body no longer answers to forces, so the corpse stays where it died.
    if (eng::RigidBody* body = rigidbody.get()) body->setKinematic(true);
    damage = 0;
    if (eng::Collider* c = object().GetComponent<eng::Collider>()) c->setEnabled(false);

    DropCrystal();

    object().setLayer(kCorpseLayer);

    LevelManager* run = LevelManager::Instance.get();
    if (run != nullptr && !awards.empty()) run->CreateLootBox(awards, transform().position());

    if (run != nullptr && run->playerData) {
        // The kill is added before the count is read, so the label includes this enemy.
        run->playerData->AddKill();
        // The HUD counts this run's kills; the record keeps the lifetime total.
        const long long kills = run->playerData->RunKills();
        if (UI_MainManager* hud = UI_MainManager::Instance.get()) {
            if (eng::Text* label = hud->enemyCounterText.get()) {
                // The longest 64-bit value takes 20 characters with its sign, so 24 bytes also
                // hold the terminator.
                char text[24];
                const int n = std::snprintf(text, sizeof text, "%lld", kills);
                if (n > 0) label->text.assign(text, static_cast<size_t>(n));
            }
        }
    }

    if (LevelQualitySettings* budget = LevelQualitySettings::Instance()) {
        if (ObjectLimitPool* pool = budget->BodiesPool.get()) pool->AddToPool(&object(), BodyLifetime);
    }

    CutLimbs();
}

// Keeps only the latest change: -30 is stored as 30, and healing resets it to 0. It must have run
// for the fatal blow before Death, since CutLimbs compares this value with MaxHP.
void EnemyController::OnChangeHP(float add_value) {
    lastBlow_ = add_value < 0 ? -add_value : 0;
}

void EnemyController::CutLimbs() {
    eng::Dismemberment* d = RDV.get();
    if (d == nullptr || d->fragments.empty()) return;
    const HealthController* hc = healthController.get();
    // With MaxHP 100 and a severingBlow of 0.5, a last blow of 50 or more cuts one random limb for
    // certain; without a health controller this step is skipped.
    if (hc != nullptr && hc->MaxHP > 0 && lastBlow_ >= severingBlow * hc->MaxHP) {
        // With 5 fragments a draw of 0.5 picks index 2. A draw of exactly 1 would give 5, which
        // the min brings back to 4.
        const size_t n = d->fragments.size();
        const size_t pick =
            std::min(n - 1, static_cast<size_t>(eng::Random::Value() * static_cast<float>(n)));
        const std::string name = d->fragments[pick].Name;
        d->Cut(name);
    }
    // By index and by copied name: a cut may not change the list, but it must not matter if it did.
    for (size_t i = 0; i < d->fragments.size(); ++i) {
        // Each fragment gets its own draw, so a death can cost several limbs or none; the one cut
        // above takes part again if it is still listed.
        if (eng::Random::Value() < kCutChance) {
            const std::string name = d->fragments[i].Name;
            d->Cut(name);
        }
    }
}

// The loot rolls go through this hook and can be replaced by setting dropDraw; the limb cuts draw
// from the engine directly.
float EnemyController::Draw(float a, float b) const {
    return dropDraw ? dropDraw(a, b) : eng::Random::Range(a, b);
}

void EnemyController::Drop(int index, const eng::Vec3& at) {
    // The prefab list may be shorter than the set of drop kinds or have gaps; such a drop is
    // skipped.
    if (index < 0 || static_cast<size_t>(index) >= crystalPrefabs.size() || !crystalPrefabs[index]) return;
    eng::SceneObject* drop = eng::Engine::Current().Instantiate(*crystalPrefabs[index]);
    if (drop == nullptr) return;
    drop->transform().setLocalScale({1, 1, 1});
    drop->transform().setPosition(at);
}

void EnemyController::DropCrystal() {
    const eng::Vec3 at = transform().position();
    // One draw yields at most one crystal, and the chances act as thresholds tested from big to
    // small. With 0.1, 0.3 and 0.6, big comes in 10% of deaths, medium in 20%, small in 30% and
    // nothing in 40%.
    const float r = Draw(0, 1);
    int index = -1;
    if (r < bigCrystalChance)
        index = kBigCrystal;
    else if (r < mediumCrystalChance)
        index = kMediumCrystal;
    else if (r < smallCrystalChance)
        index = kSmallCrystal;
    if (index >= 0) Drop(index, {at.x, 0, at.z});

    // A separate roll, so coins can come along with a crystal; the offset of 0.5 to 1 on both axes
    // keeps the two apart.
    if (Draw(0, 1) < coinsChance) {
        const float a = Draw(0.5f, 1);
        const float b = Draw(0.5f, 1);
        Drop(kCoins, {at.x + a, 0, at.z + b});
    }
}

void EnemyController::DismemberCompleted(const std::string& s) {
    eng::Dismemberment* d = RDV.get();
    if (d == nullptr) return;
    for (const eng::Dismemberment::Fragment& f : d->fragments) {
        // The search runs on past the first match, so fragments sharing a name are all freed.
        if (f.Name != s) continue;
        eng::Transform* bone = f.bone.get();
        if (bone == nullptr) continue;
        if (auto* joint = bone->object().GetComponent<eng::ConfigurableJoint>())
            joint->setConnectedBody(nullptr);
        eng::Engine::Current().Destroy(bone->object(), kFallenLimbLifetime);
    }
}

std::vector<EnemyController*> EnemyController::GetEnemiesInScreen() {
    std::vector<EnemyController*> out;
    GetEnemiesInScreen(out);
    return out;
}

// Refills the caller's vector, so one reused between calls keeps its storage. Without a run it
// comes back empty.
void EnemyController::GetEnemiesInScreen(std::vector<EnemyController*>& out) {
    out.clear();
    const LevelManager* run = LevelManager::Instance.get();
    if (run == nullptr) return;
    for (EnemyController* e : enemies)
        if (run->CheckObjectInScreen(e->transform().position())) out.push_back(e);
}

// Covers an enemy destroyed without Death or Retire, whose raw pointer would otherwise dangle in
// the list.
void EnemyController::OnDestroyed() {
    Unlist();
}

// Erasing by value makes repeated calls harmless. It does change the shared list, so a loop over
// enemies must not kill or retire one while iterating.
void EnemyController::Unlist() {
    std::erase(enemies, this);
}
