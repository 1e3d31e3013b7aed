// The run's sound cues: a short sound when the player is hurt, when an enemy dies, when a gem or a
// coin is picked up and at a level-up. It watches the run's own figures each frame (the player's
// health, the kill count, the experience, the level) and plays its clips as one-shots through the
// audio source on its object, so nothing in the game has to know about it. Cues of one kind are at
// least `minGap` seconds of real time apart: a crowd dying at once is one crunch, not forty.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioSource;
template <class T>
class TypeInfo;
}  // namespace eng

namespace arena {

class ArenaSoundCues final : public eng::Component {
public:
    eng::AudioClipRef hit;
    eng::AudioClipRef death;
    eng::AudioClipRef gemPickup;
    eng::AudioClipRef levelUp;
    float minGap = 0.07f;

    ArenaSoundCues() = default;
    ArenaSoundCues(const ArenaSoundCues& o)
        : Component(o),
          hit(o.hit),
          death(o.death),
          gemPickup(o.gemPickup),
          levelUp(o.levelUp),
          minGap(o.minGap) {}

    static void Describe(eng::TypeInfo<ArenaSoundCues>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    enum Cue { kHit, kDeath, kGem, kLevel, kCues };
    void Play(Cue cue, const eng::AudioClipRef& clip);

    eng::Handle<eng::AudioSource> source_;
    bool seen_ = false;  // the figures below were read once
    float health_ = 0;
    int kills_ = 0;
    float exp_ = 0;
    int level_ = 0;
    float lastPlayed_[kCues] = {-1e9f, -1e9f, -1e9f, -1e9f};
};

}  // namespace arena
