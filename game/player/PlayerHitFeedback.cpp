/*
 * Turns drops in health into countdowns and draws the effects from them. OnFirstFrame seeds the
 * health to compare with, Hit refills the countdowns and may start a rumble, and OnAfterUpdate
 * detects the drop, runs the countdowns down and writes the image alphas and the camera position.
 * A new hit restarts the effects instead of adding to them.
 */
#include "game/player/PlayerHitFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Vibrator.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"

void PlayerHitFeedback::Describe(eng::TypeInfo<PlayerHitFeedback>& t) {
    t.Field("health", &PlayerHitFeedback::health);
    t.Field("flash", &PlayerHitFeedback::flash);
    t.Field("vignette", &PlayerHitFeedback::vignette);
    t.Field("shakeTarget", &PlayerHitFeedback::shakeTarget);
    t.Field("flashAlpha", &PlayerHitFeedback::flashAlpha, eng::Rule().Between(0, 1));
    // flashTime and shakeTime are divisors in OnAfterUpdate, so their rules demand a minimum above
    // zero.
    t.Field("flashTime", &PlayerHitFeedback::flashTime, eng::Rule().AtLeast(0.01));
    t.Field("shakeAmplitude", &PlayerHitFeedback::shakeAmplitude, eng::Rule().AtLeast(0));
    t.Field("shakeTime", &PlayerHitFeedback::shakeTime, eng::Rule().AtLeast(0.01));
    t.Field("rumbleMs", &PlayerHitFeedback::rumbleMs, eng::Rule().Between(0, 2000));
    t.Field("rumbleGap", &PlayerHitFeedback::rumbleGap, eng::Rule().AtLeast(0));
    t.Field("lowHealth", &PlayerHitFeedback::lowHealth, eng::Rule().Between(0, 1));
    t.Field("vignetteAlpha", &PlayerHitFeedback::vignetteAlpha, eng::Rule().Between(0, 1));
}

void PlayerHitFeedback::OnFirstFrame() {
    if (const HealthController* h = health.get()) lastHP_ = h->currentHP;
    if (eng::Image* f = flash.get()) f->color.a = 0;
    if (eng::Image* v = vignette.get()) v->color.a = 0;
}

void PlayerHitFeedback::Hit() {
    ++hits_;
    flashLeft_ = flashTime;
    shakeLeft_ = shakeTime;
    // Only a vibrator that can be reached is asked (on the desktop: a gamepad that rumbles).
    if (rumbleMs > 0 && sinceRumble_ >= rumbleGap && eng::Vibrator::HasVibrator()) {
        // Reset only when a rumble is really sent. With a gap of 0.4, hits at 0, 0.3 and 0.5
        // seconds rumble at 0 and 0.5.
        sinceRumble_ = 0;
        eng::Vibrator::Vibrate(rumbleMs);
    }
}

void PlayerHitFeedback::OnAfterUpdate() {
    const float dt = eng::Time::unscaledDeltaTime();
    clock_ += dt;
    sinceRumble_ += dt;
    const HealthController* h = health.get();
    const bool alive = h != nullptr && h->IsLIfe();
    if (h != nullptr) {
        // Several losses within one frame count as one hit, and healing only moves the reference.
        // The killing blow counts too, since alive is not tested.
        if (h->currentHP < lastHP_) Hit();
        lastHP_ = h->currentHP;
    }

    // A hit found above already loses this frame's dt: with dt 0.05 and the default values, the
    // first flash alpha is 0.35 * 0.20 / 0.25 = 0.28.
    flashLeft_ = std::max(0.0f, flashLeft_ - dt);
    if (eng::Image* f = flash.get()) f->color.a = flashAlpha * (flashLeft_ / flashTime);

    if (eng::Image* v = vignette.get()) {
        float a = 0;
        // The lowHealth test also prevents a division by zero below.
        if (alive && lowHealth > 0) {
            const float low = std::clamp((lowHealth - h->GetHealthPercent()) / lowHealth, 0.0f, 1.0f);
            // With the defaults and a health fraction of 0.14, low is 0.21 / 0.35 = 0.6 and the
            // steady part 0.8 * 0.82 = 0.656; the pulse moves it between 70% and 100% of that.
            // Just under the threshold the alpha starts at a bit over half strength, not at zero.
            a = low > 0 ? vignetteAlpha * (0.55f + 0.45f * low) * (0.85f + 0.15f * std::sin(clock_ * 6)) : 0;
        }
        v->color.a = a;
    }

    eng::Transform* cam = shakeTarget.get();
    if (cam == nullptr) return;
    // Captured once, before the first jolt; read later, it could include part of a shake.
    if (!haveRest_) {
        rest_ = cam->localPosition();
        haveRest_ = true;
    }
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    if (shakeLeft_ <= 0) {
        // Rewritten on every idle frame, so other changes to this local position do not last; move
        // the parent instead.
        cam->setLocalPosition(rest_);
        return;
    }
    const float k = shakeAmplitude * (shakeLeft_ / shakeTime);
    // A fixed wobble rather than random draws: the seeded run's random stream stays the game's.
    const eng::Vec3 jolt{k * std::sin(clock_ * 71), k * 0.5f * std::sin(clock_ * 53 + 1),
                         k * std::cos(clock_ * 61)};
    // The offset is added to rest_, not to the current position, so jolts cannot accumulate into
    // drift.
    cam->setLocalPosition(rest_ + jolt);
}
