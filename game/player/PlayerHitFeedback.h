// What the player feels when hurt: a red flash over the screen, a short shake of the camera, a rumble
// through the phone's vibrator (when one can be reached), and a vignette that darkens the screen's edges
// while health is low.
//
// It watches the player's health every frame: a drop in hit points is a hit. A hit raises the flash to
// flashAlpha, fading over flashTime; shakes `shakeTarget` (the camera, inside its rig) by up to
// shakeAmplitude world units around its resting local position, settling over shakeTime; and asks the
// vibrator for rumbleMs milliseconds, at most once every rumbleGap seconds so a crowd's hits do not
// turn into one endless buzz. Below lowHealth of the maximum the vignette shows, stronger the lower
// health goes and pulsing gently; at full health or after death it is clear. The effects run on
// unscaled time, so they settle even while the run stands still. Missing parts are skipped.
#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/run/HealthController.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class PlayerHitFeedback final : public eng::Component {
public:
    static constexpr int ExecutionOrder = 200;  // after the follow camera moved the rig

    eng::Handle<HealthController> health;
    eng::Handle<eng::Image> flash;
    eng::Handle<eng::Image> vignette;
    eng::Handle<eng::Transform> shakeTarget;
    float flashAlpha = 0.35f;
    float flashTime = 0.25f;
    float shakeAmplitude = 0.25f;
    float shakeTime = 0.25f;
    int rumbleMs = 60;
    float rumbleGap = 0.4f;
    float lowHealth = 0.35f;
    float vignetteAlpha = 0.8f;

    int hitsFelt() const { return hits_; }

    static void Describe(eng::TypeInfo<PlayerHitFeedback>& t);

protected:
    void OnFirstFrame() override;
    void OnAfterUpdate() override;

private:
    void Hit();

    float lastHP_ = 0;
    float flashLeft_ = 0;
    float shakeLeft_ = 0;
    float sinceRumble_ = 1e9f;
    float clock_ = 0;
    int hits_ = 0;
    eng::Vec3 rest_;
    bool haveRest_ = false;
};
