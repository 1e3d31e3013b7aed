// A sound source on a scene object: plays its own clip, and any number of one-shots over it.
//
// Play starts the source's clip (restarting it if it was playing); Stop ends that voice only.
// PlayOneShot starts an extra voice of any clip that overlaps freely with everything else: it never
// stops or restarts the source's own voice or earlier one-shots, and Stop does not cut it. Volume
// (clamped to [0, 1]) and pitch (multiplies the playback speed; negative counts as 0) apply to the
// source's voice and to its one-shots still playing, at once. Disabling or destroying the source
// stops its own voice; one-shots already started play to their end. No spatialisation.
//
// Every source belongs to a sound group (effects by default, or music) whose volume, set for the
// whole process with SetGroupVolume (the player's settings), multiplies its voices' volume; a change
// reaches the voices that start afterwards and those whose volume is set again.
#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

enum class SoundGroup { Effects = 0, Music = 1 };

class AudioSource final : public Component {
public:
    // The volume of a group, 0..1 (clamped; NaN counts as 0); 1 until set.
    static void SetGroupVolume(SoundGroup g, float volume);
    static float GroupVolume(SoundGroup g);

    static void Describe(TypeInfo<AudioSource>& t);
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    // Designer values.
    AudioClipRef clip;
    bool loop = false;
    bool playOnCreate = false;  // play `clip` when the source is created
    SoundGroup group = SoundGroup::Effects;

    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool mute() const { return mute_; }
    void setMute(bool m);

    void Play();
    void Stop();
    // A null clip plays nothing. volumeScale multiplies the source's volume (the product is
    // clamped to [0, 1]).
    void PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale = 1.0f);

    // The source's own clip, or a one-shot of it, is still sounding.
    bool isPlaying() const;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    float EffectiveVolume(float scale) const;
    void PruneOneShots() const;

    static inline float groupVolumes_[2] = {1.0f, 1.0f};
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    VoiceId voice_ = 0;
    mutable std::vector<std::pair<VoiceId, float>> oneShots_;  // voice and its volume scale
};

}  // namespace eng
