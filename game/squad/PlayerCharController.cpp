/*
 * Keeps squad members in formation around the leader and handles their contact damage and death.
 * The static PlayerCharacters list links them: a member's place in it picks its spot, and its
 * length picks the formation. OnFirstFrame joins the list, OnUpdate reads it, and both Death and
 * OnDestroyed leave it.
 */
#include "game/squad/PlayerCharController.h"

#include <algorithm>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyController.h"

using eng::Vec3;

void PlayerCharController::Describe(eng::TypeInfo<PlayerCharController>& t) {
    t.Base<Character_Base>();
    t.Field("bodyAnimator", &PlayerCharController::bodyAnimator);
    t.Field("legsAnimator", &PlayerCharController::legsAnimator);
    t.Field("TerrainLayer", &PlayerCharController::TerrainLayer);
    t.Field("healthController", &PlayerCharController::healthController);
    t.Field("Speed", &PlayerCharController::Speed, eng::Rule().AtLeast(0));
    t.Field("PlrContr", &PlayerCharController::PlrContr);
    t.Property("myid", &PlayerCharController::myid);
}

// With three members, a leader at the origin facing +z and right +x, the spots are (0, 0, 0.5),
// (0.5, 0, -0.5) and (-0.5, 0, -0.5). On false, spot is left unwritten, so callers must check the
// result.
bool PlayerCharController::FormationSpot(int index, int count, const Vec3& leader, const Vec3& forward,
                                         const Vec3& right, Vec3& spot) {
    switch (count) {
        case 1:
            spot = leader;
            return true;
        case 2:
            spot = index == 0 ? leader + forward * 0.5f : leader - forward * 0.5f;
            return true;
        case 3:
            if (index == 0)
                spot = leader + forward * 0.5f;
            else
                spot = leader - forward * 0.5f + right * (index == 1 ? 0.5f : -0.5f);
            return true;
        default:
            return false;
    }
}

void PlayerCharController::OnCreate() {
    rigidbody = GetComponent<eng::RigidBody>();
}

void PlayerCharController::OnFirstFrame() {
    if (eng::Animator* body = bodyAnimator.get()) body->SetBool("Idle", true);
    auto& list = PlayerCharacters;
    // The search keeps a member from being listed twice, which would inflate the count and shift
    // the formation.
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
        myid = static_cast<int>(list.size()) - 1;
    }
    // Only an unset leader is searched for; one assigned in the scene is kept.
    if (!PlrContr) PlrContr = eng::Engine::Current().FindFirst<PlayerController>();
}

// A member without a health controller counts as alive.
bool PlayerCharController::Alive() const {
    const HealthController* h = healthController.get();
    return h == nullptr || h->IsLIfe();
}

void PlayerCharController::OnUpdate() {
    const auto& list = PlayerCharacters;
    const auto at = std::find(list.begin(), list.end(), this);
    if (at == list.end()) return;  // dead: out of the formation
    // Recomputed every frame because departures shift the list: when the first member leaves, the
    // second takes index 0 and its spot.
    myid = static_cast<int>(at - list.begin());
    const PlayerController* leader = PlrContr.get();
    if (leader == nullptr) return;  // no leader (gone after its death): stay put
    const eng::Transform& lt = leader->transform();
    Vec3 spot;
    if (!FormationSpot(myid, static_cast<int>(list.size()), lt.position(), lt.forward(), lt.right(), spot))
        return;
    // The ray starts 10 above the spot and is 100 long, so it finds ground down to 90 below it.
    // Without a hit the spot keeps the height taken from the leader.
    if (auto hit = eng::PhysicsWorld::Get().Raycast(spot + Vec3{0, 10, 0}, {0, -1, 0}, 100, TerrainLayer,
                                                    eng::TriggerOption::Ignore))
        spot = hit->point;
    // Limits the step to Speed times frame time, so members glide to a new spot instead of jumping
    // when the formation changes.
    transform().setPosition(Vec3::MoveTowards(transform().position(), spot, Speed * eng::Time::deltaTime()));
}

void PlayerCharController::OnCollisionEnter(const eng::Collision& collision) {
    if (!Alive() || collision.object == nullptr) return;
    const EnemyController* enemy = collision.object->GetComponent<EnemyController>();
    if (enemy == nullptr) return;
    const HealthController* enemyHealth = enemy->healthController.get();
    // Unlike a member, an enemy without a health controller counts as not living and deals no
    // damage.
    if (enemyHealth == nullptr || !enemyHealth->IsLIfe()) return;
    if (HealthController* h = healthController.get()) h->ChangeHP(-enemy->damage);
}

void PlayerCharController::Death() {
    // Leaving first takes this member out of the count at once, so the others can close up while
    // its death plays and its own OnUpdate returns early.
    Leave();
    // Each animator gets its own draw of the death variant; without an AnimatorData the variant is
    // left as it stands and the death still plays.
    for (eng::Animator* a : {bodyAnimator.get(), legsAnimator.get()}) {
        if (a == nullptr) continue;
        if (animatorData) a->SetInteger("DeathNumber", animatorData->RandomDeathNumber());
        a->SetTrigger("Death");
    }
    if (eng::RigidBody* body = rigidbody.get()) body->setKinematic(true);
    eng::Engine::Current().Destroy(&object(), 2.0f);
}

void PlayerCharController::Leave() {
    auto& list = PlayerCharacters;
    // Does nothing when the member is not listed, so leaving at death and again at destruction is
    // harmless.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void PlayerCharController::OnDestroyed() {
    // Covers members destroyed without dying; the list holds raw pointers, which would otherwise
    // dangle.
    Leave();
}
