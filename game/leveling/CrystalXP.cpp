#include "game/leveling/CrystalXP.h"

#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"
#include "game/leveling/PickupReward.h"

namespace {
// The continuous force that keeps an idle crystal on the ground.
constexpr eng::Vec3 kHoldDown{0.0f, -800.0f, 0.0f};
// The one-step push of Drop.
constexpr eng::Vec3 kDropPush{0.0f, 25000.0f, 0.0f};
// Collected once closer than this to the target (squared: one world unit).
constexpr float kArrivalSqr = 1.0f;
}  // namespace

void CrystalXP::Describe(eng::TypeInfo<CrystalXP>& t) {
    t.Field("target", &CrystalXP::target);
    t.Field("acceleration", &CrystalXP::acceleration);
    t.Field("currentSpeed", &CrystalXP::currentSpeed);
    t.Field("rb", &CrystalXP::rb);
    t.Field("ExpCount", &CrystalXP::ExpCount);
    t.Field("CoinsCount", &CrystalXP::CoinsCount);
    t.Method("Drop", &CrystalXP::Drop);
}

void CrystalXP::Drop() {
    if (eng::RigidBody* body = rb.get()) body->AddForce(kDropPush, eng::ForceMode::Force);
}

void CrystalXP::OnFirstFrame() {
    ++CrystallsAlive;
    counted_ = true;
}

void CrystalXP::OnPhysicsStep() {
    // Once per step, so the hold does not grow with the frame rate.
    if (eng::RigidBody* body = rb.get()) body->AddForce(kHoldDown, eng::ForceMode::Force);
}

void CrystalXP::OnUpdate() {
    const eng::Transform* to = target.get();
    if (to == nullptr || collected_) return;
    const float dt = eng::Time::deltaTime();
    // The distance a steady acceleration covers in dt, so the flight takes as long at any frame rate.
    const float travel = currentSpeed * dt + 0.5f * acceleration * dt * dt;
    currentSpeed += acceleration * dt;
    const eng::Vec3 goal = to->position();
    const eng::Vec3 at = eng::Vec3::MoveTowards(transform().position(), goal, travel);
    transform().setPosition(at);
    if ((goal - at).sqrMagnitude() < kArrivalSqr) {
        collected_ = true;
        GrantPickupReward(ExpCount, CoinsCount);
        eng::Destroy(object());
    }
}

void CrystalXP::OnTriggerEnter(eng::Collider& other) {
    if (collected_ || !other.object().CompareTag("Player")) return;
    target = &other.transform();
}

void CrystalXP::OnDestroyed() {
    if (!counted_) return;
    counted_ = false;
    --CrystallsAlive;
}
