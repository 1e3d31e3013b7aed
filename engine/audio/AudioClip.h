// A sound clip: a name, a sample rate, a channel count and its decoded PCM samples.
//
// Samples are 32-bit floats in [-1, 1], interleaved by channel. The name identifies a clip for
// the game (two clips with the same name count as the same sound); the length in seconds is the
// frame count over the sample rate. Clips are immutable once made and shared by reference
// (AudioClipRef). This type decodes no files: the content loader and the synthesizer
// (ClipSynth.h) make clips; the audio backend converts them to the device's format.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

namespace eng {

class AudioClip {
public:
    static void Describe(TypeInfo<AudioClip>& t);
    // A clip, or null with one log line naming the clip and the fault (sample rate not positive,
    // channel count outside 1-8, sample count not a multiple of the channel count).
    static std::shared_ptr<AudioClip> Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Sample frames (one sample per channel each).
    size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
    const std::vector<float>& samples() const { return samples_; }

private:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
        : name_(std::move(name)),
          sampleRate_(sampleRate),
          channels_(channels),
          samples_(std::move(samples)) {}

    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
