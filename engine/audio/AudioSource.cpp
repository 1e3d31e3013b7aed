/*
 * Turns the settings of a source into voices on the current audio backend and keeps their ids. The
 * source's own voice sits in voice_, where 0 means none, while one-shots sit in a list with their
 * volume scales. Volume, pitch and mute changes are pushed to both, and finished one-shots are
 * dropped whenever the list is about to be used.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/MathUtil.h"
#include "engine/scene/SceneObject.h"

namespace eng {

// voice_ and oneShots_ are left out: a copy starts silent and cannot stop or adjust the voices of
// the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnCreate(other.playOnCreate),
      group(other.group),
      volume_(other.volume_),
      pitch_(other.pitch_),
      mute_(other.mute_) {}

void AudioSource::OnCreate() {
    if (playOnCreate && clip && enabled()) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetGroupVolume(SoundGroup g, float volume) {
    // The mask keeps the index inside the two-entry array.
    groupVolumes_[static_cast<int>(g) & 1] = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
}

float AudioSource::GroupVolume(SoundGroup g) {
    return groupVolumes_[static_cast<int>(g) & 1];
}

float AudioSource::EffectiveVolume(float scale) const {
    if (mute_) return 0.0f;
    float s = std::isfinite(scale) && scale > 0.0f ? scale : 0.0f;
    // The group volume is applied after the clamp, so a large scale cannot outweigh it: volume
    // 0.5, scale 3 and group 0.4 give 1 * 0.4 = 0.4.
    return Clamp01(volume_ * s) * GroupVolume(group);
}

void AudioSource::PruneOneShots() const {
    AudioBackend& b = AudioSystem::Backend();
    std::erase_if(oneShots_, [&](const auto& v) { return !b.IsPlaying(v.first); });
}

void AudioSource::setVolume(float v) {
    // A non-finite value keeps the old volume, whereas setPitch turns one into 0.
    volume_ = std::isfinite(v) ? Clamp01(v) : volume_;
    AudioBackend& b = AudioSystem::Backend();
    if (voice_) b.SetVolume(voice_, EffectiveVolume(1.0f));
    PruneOneShots();
    for (const auto& [id, scale] : oneShots_) b.SetVolume(id, EffectiveVolume(scale));
}

void AudioSource::setPitch(float p) {
    pitch_ = std::isfinite(p) && p > 0.0f ? p : 0.0f;
    AudioBackend& b = AudioSystem::Backend();
    if (voice_) b.SetPitch(voice_, pitch_);
    PruneOneShots();
    for (const auto& one : oneShots_) b.SetPitch(one.first, pitch_);
}

void AudioSource::setMute(bool m) {
    mute_ = m;
    // Sends the unchanged volume again so that EffectiveVolume picks up the new mute_ for the
    // playing voices.
    setVolume(volume_);
}

void AudioSource::Play() {
    AudioBackend& b = AudioSystem::Backend();
    if (voice_) b.Stop(voice_);
    voice_ = 0;
    if (!clip) return;
    VoiceRequest r;
    r.clip = clip;
    r.volume = EffectiveVolume(1.0f);
    r.pitch = pitch_;
    r.loop = loop;
    r.sourceName = object().name();
    voice_ = b.Play(r);
}

void AudioSource::Stop() {
    if (voice_) AudioSystem::Backend().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale) {
    if (!oneShotClip) return;
    PruneOneShots();
    VoiceRequest r;
    r.clip = oneShotClip;
    r.volume = EffectiveVolume(volumeScale);
    r.pitch = pitch_;
    r.oneShot = true;
    r.sourceName = object().name();
    // The raw scale is stored so that setVolume can work out this voice's level again later.
    if (VoiceId id = AudioSystem::Backend().Play(r)) oneShots_.emplace_back(id, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioBackend& b = AudioSystem::Backend();
    if (voice_ && b.IsPlaying(voice_)) return true;
    PruneOneShots();
    return !oneShots_.empty();
}

}  // namespace eng
