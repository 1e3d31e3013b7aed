// Plays random sounds by variant for designer-wired calls: PlaySound(index) plays a clip of
// SoundVariants[index], chosen uniformly at random, as a one-shot over whatever the source plays,
// with the source's pitch set to the game's time scale (slow motion sounds slower and lower).
// At creation it takes the audio source on its object and, with PlayOnAwake and at least one
// variant, plays variant 0. An index outside the variants, an empty variant or a missing source
// plays nothing.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

struct SoundVariant {
    std::vector<eng::AudioClipRef> clips;
    int Length() const { return static_cast<int>(clips.size()); }
    static void Describe(eng::TypeInfo<SoundVariant>& t);
};

class ObjectOverallAudio final : public eng::Component {
public:
    bool PlayOnAwake = false;
    std::vector<SoundVariant> SoundVariants;
    eng::Handle<eng::AudioSource> source;

    void PlaySound(int index);

    static void Describe(eng::TypeInfo<ObjectOverallAudio>& t);

protected:
    void OnCreate() override;
};
