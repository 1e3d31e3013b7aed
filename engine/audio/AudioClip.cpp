/*
 * Validates the parameters of a clip before constructing it, so that frames() and length() can
 * divide by the channel count and sample rate.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int sampleRate, int channels,
                                             std::vector<float> samples) {
    if (sampleRate <= 0) {
        Log::Errorf("Sound clip '%s': the sample rate %d is not positive", name.c_str(), sampleRate);
        return nullptr;
    }
    if (channels < 1 || channels > 8) {
        Log::Errorf("Sound clip '%s': the channel count %d is outside 1-8", name.c_str(), channels);
        return nullptr;
    }
    // Needs the channel check above, or this could divide by zero. Seven samples in 2 channels are
    // refused; an empty list passes.
    if (samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Errorf("Sound clip '%s': %zu samples do not divide into %d channels", name.c_str(),
                    samples.size(), channels);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), sampleRate, channels, std::move(samples)));
}

}  // namespace eng
