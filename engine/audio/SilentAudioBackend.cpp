/*
 * Simulates playback in memory: Play opens a voice and logs the start, Update moves voices forward
 * and drops those that have run out, and Stop drops one early. A voice is playing exactly while
 * voices_ holds its id.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cmath>

#include "engine/scene/Time.h"

namespace eng {

VoiceId SilentAudioBackend::Play(const VoiceRequest& request) {
    if (!request.clip) return 0;
    // Incrementing first makes 1 the first id, which leaves 0 to mean that nothing was started.
    VoiceId id = ++next_;
    Voice v;
    v.length = request.clip->length();
    v.pitch = request.pitch;
    v.volume = request.volume;
    v.loop = request.loop;
    voices_.emplace(id, v);

    // Dropping half at once (2048 of 4096) keeps the shift of the remaining records from happening
    // on every start.
    if (played_.size() >= kMaxRecords) played_.erase(played_.begin(), played_.begin() + kMaxRecords / 2);
    PlayRecord r;
    r.clipName = request.clip->name();
    r.time = Time::time();
    r.unscaledTime = Time::unscaledTime();
    r.volume = request.volume;
    r.pitch = request.pitch;
    r.loop = request.loop;
    r.oneShot = request.oneShot;
    r.sourceName = request.sourceName;
    r.voice = id;
    played_.push_back(std::move(r));
    return id;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    if (voices_.erase(voice) > 0) ++stops_;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice) const {
    return voices_.count(voice) > 0;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void SilentAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void SilentAudioBackend::Update(float unscaledDeltaTime) {
    // The negated test also refuses NaN, which would otherwise spoil every position.
    if (!(unscaledDeltaTime > 0.0f)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Position counts clip seconds, so a 3 s clip at pitch 2 ends after 1.5 s.
        v.position += unscaledDeltaTime * v.pitch;
        if (!v.loop && v.position >= v.length)
            it = voices_.erase(it);
        else {
            if (v.loop && v.length > 0.0f) v.position = std::fmod(v.position, v.length);
            ++it;
        }
    }
}

}  // namespace eng
