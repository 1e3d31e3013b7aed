/*
 * Raises a group of spikes and later lowers them, through two sequences that share peaksData. The
 * rising sequence fills the records and then moves the transforms; the sinking one only reads
 * those records, so it has nothing to do unless the rising one has begun. Both move by the fixed
 * time step and then wait for the next physics step.
 */
#include "game/perks/PeaksEffect.h"

#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void PeaksEffect::Describe(eng::TypeInfo<PeaksEffect>& t) {
    t.Base<ScriptEffect>();
    t.Field("peaks", &PeaksEffect::peaks);
    t.Field("minHeight", &PeaksEffect::minHeight);
    t.Field("maxHeight", &PeaksEffect::maxHeight);
    t.Field("minTime", &PeaksEffect::minTime);
    t.Field("maxTime", &PeaksEffect::maxTime);
    t.Field("minSpeed", &PeaksEffect::minSpeed);
    t.Field("maxSpeed", &PeaksEffect::maxSpeed);
    t.Field("peaksData", &PeaksEffect::peaksData);
}

void PeaksEffect::OnFirstFrame() {
    rising_ = StartSequence(SpawnEffect_Coroutine());
}

void PeaksEffect::Stop() {
    // Rising and sinking in the same step would cancel out and freeze the spikes where they are.
    StopSequence(rising_);
    StopSequence(sinking_);
    sinking_ = StartSequence(StopEffect_Coroutine());
}

eng::Sequence PeaksEffect::SpawnEffect_Coroutine() {
    float elapsed = 0;
    peaksData.clear();
    for (const auto& spike : peaks) {
        eng::SceneObject* o = spike.get();
        if (o == nullptr) continue;
        const float delay = eng::Random::Range(minTime, maxTime);
        const float height = eng::Random::Range(minHeight, maxHeight);
        const float speed = eng::Random::Range(minSpeed, maxSpeed);
        eng::Transform& t = o->transform();
        peaksData.emplace_back(delay, height, speed, &t);
        // About the world vertical through the spike's own position: only its rotation changes.
        t.setRotation(eng::Quat::AngleAxis(eng::Random::Range(0.0f, 90.0f), eng::Vec3::up()) * t.rotation());
    }
    bool going = true;
    while (going) {
        // Set again by a spike that still waits or has just moved. A pass that finds neither is
        // the last one.
        going = false;
        const float step = eng::Time::fixedDeltaTime();
        for (const Peak& p : peaksData) {
            eng::Transform* t = p.transform.get();
            if (t == nullptr) continue;
            if (p.startTime > elapsed) {
                going = true;
                continue;
            }
            eng::Vec3 at = t->position();
            // The height is tested before the move and not clamped after it: with a target of 5
            // and a step of 0.04, a spike at 4.98 goes to 5.02 and stops there.
            if (at.y >= p.maxHeight) continue;
            at.y += p.speed * step;
            t->setPosition(at);
            going = true;
        }
        co_await eng::Wait::NextPhysicsStep();
        elapsed += eng::Time::fixedDeltaTime();
    }
}

eng::Sequence PeaksEffect::StopEffect_Coroutine() {
    if (peaksData.empty()) co_return;
    bool going = true;
    while (going) {
        going = false;
        const float step = eng::Time::fixedDeltaTime();
        for (const Peak& p : peaksData) {
            eng::Transform* t = p.transform.get();
            if (t == nullptr) continue;
            eng::Vec3 at = t->position();
            // A spike that never rose is still at its start height and is skipped here. One that
            // sinks may stop up to one step below it: from 0.02 above, a step of 0.04 leaves it
            // 0.02 under.
            if (at.y <= p.start_position_y) continue;
            at.y -= p.speed * step;
            t->setPosition(at);
            going = true;
        }
        co_await eng::Wait::NextPhysicsStep();
    }
}
