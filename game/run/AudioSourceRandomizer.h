// Plays one clip, drawn at random from a designer list, as a one-shot on the sound source of its own
// object; at creation when asked (playOnStart) and whenever Play is called.
//
// Single-sound mode keeps a clip from being started again by any randomizer while it still plays:
// the names of such clips sit in one list shared by the whole program (clips are identified by name)
// and each is released clip length + 1 s of scaled time after it started. A randomizer that is
// disabled or destroyed before then releases the names it still holds at once, so a sound whose
// player went away (an award effect that ended, a scene reload) is never blocked for good.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Sequence.h"

namespace eng {
template <class T>
class TypeInfo;
}

class AudioSourceRandomizer final : public eng::Component {
public:
    std::vector<eng::AudioClipRef> audioClipList;
    bool playOnStart = false;
    bool singleSoundPlay = false;

    void Play();

    // Names currently blocked in single-sound mode (one entry per start not yet released).
    static const std::vector<std::string>& ActiveClips() { return activeClips; }

    static void Describe(eng::TypeInfo<AudioSourceRandomizer>& t);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    eng::Sequence Release(std::string name, float seconds);
    void ReleaseOne(const std::string& name);
    void ReleaseHeld();

    static inline std::vector<std::string> activeClips;
    eng::Handle<eng::AudioSource> m_AudioSource;
    std::vector<std::string> held_;  // names this randomizer added and has not released yet
};
