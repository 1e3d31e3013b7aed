// What the engine asks of a sound device: start, stop and adjust voices.
//
// A voice is one playing clip. Sources start one voice for their own clip and one per one-shot;
// any number of voices may play at once and the backend mixes them. Pitch multiplies the playback
// speed (2 plays an octave higher in half the time; 0 holds the voice still). The desktop runtime
// implements this over SDL2_mixer; SilentAudioBackend is the default and records what played.
// A backend is used from the main thread only. Ids of finished or unknown voices are ignored.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = uint64_t;  // 0 names no voice

struct VoiceRequest {
    AudioClipRef clip;
    float volume = 1.0f;  // 0-1
    float pitch = 1.0f;   // >= 0
    bool loop = false;
    bool oneShot = false;
    std::string sourceName;  // the scene object that asked, for records and debugging
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts a voice; 0 when it cannot (no clip, device closed).
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // Once per frame with the real frame time (voices advance even while the game is paused).
    virtual void Update(float /*unscaledDeltaTime*/) {}
};

}  // namespace eng
