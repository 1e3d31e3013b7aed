// The sound device: a small software mixer on SDL's audio callback.
//
// Every voice reads its clip at its own rate (clip rate x pitch / device rate, linear interpolation),
// so pitch changes apply at once, also to voices already playing; volumes are per voice; mono clips
// go to both speakers. The main thread starts, stops and adjusts voices under a lock; the callback
// thread only mixes. Open returns null (and says why) when no sound device can be opened.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace rt {

class SdlAudioBackend final : public eng::AudioBackend {
public:
    // `start` false keeps the device paused (tests drive Mix themselves).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error, bool start = true);
    ~SdlAudioBackend() override;

    eng::VoiceId Play(const eng::VoiceRequest& request) override;
    void Stop(eng::VoiceId voice) override;
    bool IsPlaying(eng::VoiceId voice) const override;
    void SetVolume(eng::VoiceId voice, float volume) override;
    void SetPitch(eng::VoiceId voice, float pitch) override;

    int deviceRate() const { return rate_; }
    // The player's master volume, 0..1 (clamped), over the mixer's own headroom.
    void SetMasterVolume(float volume);
    // Mixes `frames` stereo frames into `out` (the device callback's work; public for tests).
    void Mix(float* out, int frames);

private:
    SdlAudioBackend() = default;
    struct Voice {
        eng::AudioClipRef clip;
        double position = 0;  // in clip frames
        float volume = 1;
        float pitch = 1;
        bool loop = false;
    };
    static void Callback(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    int rate_ = 48000;
    mutable std::mutex mutex_;
    std::unordered_map<eng::VoiceId, Voice> voices_;
    eng::VoiceId nextId_ = 0;
    static constexpr float kHeadroom = 0.8f;
    float master_ = kHeadroom;
};

}  // namespace rt
