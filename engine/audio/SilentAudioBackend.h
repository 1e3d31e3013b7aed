// A backend without a device: it keeps time for each voice and records every start, for tests.
//
// A voice plays for its clip's length divided by its pitch, counted in the real frame time given
// to Update; a looping voice plays until stopped. Each start is recorded with the clip's name, the
// scaled and unscaled game time of the call, and the request's settings. The record keeps the
// latest kMaxRecords starts so that a long headless run does not grow without bound.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

struct PlayRecord {
    std::string clipName;
    float time = 0;          // scaled game time of the start
    float unscaledTime = 0;  // real time of the start
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    std::string sourceName;
    VoiceId voice = 0;
};

class SilentAudioBackend final : public AudioBackend {
public:
    static constexpr size_t kMaxRecords = 4096;

    VoiceId Play(const VoiceRequest& request) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void Update(float unscaledDeltaTime) override;

    const std::vector<PlayRecord>& played() const { return played_; }
    size_t stopCount() const { return stops_; }
    size_t playingCount() const { return voices_.size(); }
    // A playing voice's volume as last set; 0 for a voice that is not playing.
    float volumeOf(VoiceId voice) const {
        const auto it = voices_.find(voice);
        return it != voices_.end() ? it->second.volume : 0.0f;
    }
    void ClearRecords() {
        played_.clear();
        stops_ = 0;
    }

private:
    struct Voice {
        float length = 0;    // clip seconds
        float position = 0;  // clip seconds played
        float pitch = 1;
        float volume = 1;
        bool loop = false;
    };
    std::unordered_map<VoiceId, Voice> voices_;
    std::vector<PlayRecord> played_;
    size_t stops_ = 0;
    VoiceId next_ = 0;
};

}  // namespace eng
