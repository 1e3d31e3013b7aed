// Short sound effects generated in code, so the game needs no recorded sound files.
//
// One oscillator (sine, square, triangle, saw or noise) whose frequency glides exponentially from
// a start to an end frequency over the clip, shaped by an attack-decay-sustain-release envelope
// that ends at the clip's end. Noise uses its frequency as a sample-and-hold rate (lower is
// grittier; at or above the sample rate it is white) and draws from its own seeded generator, so
// making clips never moves the game's random source and the same settings give the same samples.
// Output is mono float PCM. Settings outside the accepted ranges give null and one log line.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Times in seconds. If attack + decay + release exceed the clip, the three shrink in proportion.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;  // level after the decay, 0-1
    float release = 0.05f;
};

struct SynthSpec {
    Waveform waveform = Waveform::Sine;
    float startFrequency = 440.0f;  // Hz, above 0
    float endFrequency = 440.0f;    // Hz, above 0
    float duration = 0.2f;          // seconds, in (0, 30]
    float volume = 0.8f;            // peak level, 0-1
    Envelope envelope;
    int sampleRate = 22050;  // 8000-96000
    uint32_t seed = 1;       // noise only
};

AudioClipRef SynthesizeClip(std::string name, const SynthSpec& synth);

// Shorthands for the usual effects.
AudioClipRef SynthTone(std::string name, float frequency, float duration, Waveform waveform = Waveform::Sine);
AudioClipRef SynthSweep(std::string name, float startFrequency, float endFrequency, float duration,
                        Waveform waveform = Waveform::Square);
AudioClipRef SynthNoiseBurst(std::string name, float duration, float holdFrequency = 22050.0f,
                             uint32_t seed = 1);

}  // namespace eng
