/*
 * Counts game time down to each pulse, then hits enemies by their distance on the ground plane,
 * ignoring height. OnFirstFrame looks up the carrier and the credit id once. After that OnUpdate
 * runs Beat, which may call Strike, before it fades the ring, so a ring lit in a frame starts to
 * fade in that same frame.
 */
#include "game/ArenaPulse.h"

#include <algorithm>

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Decal.h"
#include "engine/scene/Time.h"
#include "game/enemies/EnemyController.h"
#include "game/player/PlayerController.h"
#include "game/run/HealthController.h"
#include "game/weapons/WeaponCredit.h"

namespace arena {

using namespace eng;

namespace {
constexpr float kFlashTime = 0.3f;
// Keeps the period positive: adding zero or less would never bring the countdown back above zero.
constexpr float kMinPeriod = 0.05f;
constexpr float kBeatTolerance = 1e-6f;  // a countdown that sums frame times to the period exactly
constexpr int kMaxBeatsPerFrame = 8;
}  // namespace

void ArenaPulse::Describe(TypeInfo<ArenaPulse>& t) {
    t.Field("period", &ArenaPulse::period);
    t.Field("radius", &ArenaPulse::radius);
    t.Field("damage", &ArenaPulse::damage);
    t.Field("ring", &ArenaPulse::ring);
}

void ArenaPulse::OnFirstFrame() {
    carrier_ = object().GetComponentInParent<PlayerController>();
    creditId_ = WeaponCredit::For(object());
    if (Transform* r = ring.get()) r->object().SetActive(false);
    untilBeat_ = Period();
}

float ArenaPulse::Period() const {
    return std::max(period, kMinPeriod);
}

void ArenaPulse::Beat() {
    untilBeat_ -= Time::deltaTime();
    // A frame longer than the period brings every pulse that came due in it.
    for (int n = 0; untilBeat_ <= kBeatTolerance && n < kMaxBeatsPerFrame; ++n) {
        // Adding keeps the overshoot: at period 1.5 a countdown of -0.02 becomes 1.48, not 1.5.
        untilBeat_ += Period();
        const PlayerController* c = carrier_.get();
        // The beat is already spent here, so a dead carrier saves up no pulses; with no carrier at
        // all the weapon still strikes.
        if (c != nullptr && !c->IsAlive()) continue;
        Strike();
    }
    // Drops what the cap left over: at period 0.05 a one-second frame strikes 8 times and the rest
    // does not spill into later frames.
    if (untilBeat_ <= kBeatTolerance) untilBeat_ = Period();
}

void ArenaPulse::Strike() {
    const Vec3 p = transform().position();
    const float r2 = radius * radius;
    // Collect first: a kill takes the enemy out of the registry being walked.
    struck_.clear();
    for (const EnemyController* e : EnemyController::enemies) {
        const Vec3 q = e->transform().position();
        const float dx = q.x - p.x, dz = q.z - p.z;
        if (dx * dx + dz * dz <= r2) struck_.push_back(e->healthController);
    }
    // Handles are resolved only now, so a target that earlier damage in this loop removed is
    // skipped.
    for (auto& h : struck_)
        if (HealthController* hc = h.get()) WeaponCredit::Damage(*hc, damage, creditId_);
    if (Transform* r = ring.get()) {
        r->object().SetActive(true);
        flash_ = kFlashTime;
    }
}

void ArenaPulse::OnUpdate() {
    Beat();
    if (flash_ <= 0) return;
    flash_ -= Time::deltaTime();
    Transform* r = ring.get();
    if (r == nullptr) return;
    if (flash_ <= 0) {
        r->object().SetActive(false);
        return;
    }
    if (auto* d = r->object().GetComponent<Decal>()) {
        const float t = 1 - flash_ / kFlashTime;  // 0 at the pulse, 1 at its end
        // With radius 3 the disc grows from about 3.3 to 6 across.
        d->size = radius * 2 * (0.55f + 0.45f * t);
        d->color.a = 0.75f * (1 - t);
    }
}

}  // namespace arena
