/*
 * Generates mono clips sample by sample from a SynthSpec. The shorthands at the end only fill in a
 * spec and hand it to SynthesizeClip, which validates it, runs the oscillator, scales each sample
 * by volume and envelope, and passes the result to AudioClip::Create. All generator state is local
 * to the call, so equal settings repeat the same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

namespace eng {
namespace {

float EnvelopeAt(float t, float duration, Envelope e) {
    e.attack = std::fmax(0.0f, e.attack);
    e.decay = std::fmax(0.0f, e.decay);
    e.release = std::fmax(0.0f, e.release);
    float total = e.attack + e.decay + e.release;
    // Shrinks the stages to fit: attack 0.1, decay 0.1 and release 0.2 in a 0.2 s clip total 0.4,
    // so k = 0.5 and they become 0.05, 0.05 and 0.1. `e` is a by-value copy, so the spec is
    // unchanged.
    if (total > duration && total > 0.0f) {
        float k = duration / total;
        e.attack *= k;
        e.decay *= k;
        e.release *= k;
    }
    float sustain = Clamp01(e.sustain);
    float releaseStart = duration - e.release;
    float level;
    // Since t is never negative, a stage of zero length fails its comparison and its division is
    // never reached.
    if (t < e.attack) {
        level = t / e.attack;
    } else if (t < e.attack + e.decay) {
        level = 1.0f + (sustain - 1.0f) * ((t - e.attack) / e.decay);
    } else {
        level = sustain;
    }
    // The release scales the current level instead of replacing it, so it falls to 0 at the clip's
    // end from wherever the other stages left it.
    if (t >= releaseStart && e.release > 0.0f) level *= Clamp01((duration - t) / e.release);
    return level;
}

bool Valid(const std::string& name, const SynthSpec& s) {
    const char* fault = nullptr;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(s.duration > 0.0f && s.duration <= 30.0f))
        fault = "the duration must be above 0 and at most 30 seconds";
    else if (s.sampleRate < 8000 || s.sampleRate > 96000)
        fault = "the sample rate must be 8000-96000";
    else if (!(s.startFrequency > 0.0f) || !(s.endFrequency > 0.0f) || !std::isfinite(s.startFrequency) ||
             !std::isfinite(s.endFrequency))
        fault = "the frequencies must be above 0";
    if (fault) Log::Errorf("Synthesized clip '%s': %s", name.c_str(), fault);
    return fault == nullptr;
}

}  // namespace

AudioClipRef SynthesizeClip(std::string name, const SynthSpec& synth) {
    if (!Valid(name, synth)) return nullptr;
    const int rate = synth.sampleRate;
    const auto frames = static_cast<size_t>(std::lround(synth.duration * static_cast<float>(rate)));
    // A duration that rounds to no frames still gives one sample.
    std::vector<float> out(frames > 0 ? frames : 1);
    const float volume = Clamp01(synth.volume);
    const double ratio = static_cast<double>(synth.endFrequency) / synth.startFrequency;
    double phase = 0.0;  // in cycles
    // Seed 0 is replaced by 1, so both give the same noise.
    uint32_t noise = synth.seed ? synth.seed : 1;
    float held = 0.0f;
    double holdPhase = 1.0;  // forces a first draw
    for (size_t i = 0; i < out.size(); ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // The glide covers equal ratios in equal times: from 880 to 220 Hz the ratio is 0.25, and
        // halfway the frequency is 880 * 0.5 = 440 Hz.
        double f = synth.startFrequency * std::pow(ratio, static_cast<double>(t / synth.duration));
        float osc = 0.0f;
        switch (synth.waveform) {
            case Waveform::Sine:
                osc = static_cast<float>(std::sin(phase * 2.0 * 3.14159265358979323846));
                break;
            case Waveform::Square:
                osc = phase < 0.5 ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle:
                osc = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
                break;
            case Waveform::Saw:
                osc = static_cast<float>(2.0 * phase - 1.0);
                break;
            case Waveform::Noise:
                // At 2205 Hz and a sample rate of 22050 this adds 0.1 per sample, so a value is
                // held for about 10 samples; from the sample rate upwards every sample draws a new
                // one.
                holdPhase += f / rate;
                if (holdPhase >= 1.0) {
                    holdPhase -= std::floor(holdPhase);
                    noise = noise * 1664525u + 1013904223u;  // LCG: fixed, independent of the game's RNG
                    // The top 24 bits fit a float exactly and map to [-1, 1).
                    held = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
                }
                osc = held;
                break;
        }
        // The phase is accumulated from the current frequency, so the wave stays continuous while
        // the pitch glides. Dropping whole cycles keeps it in [0, 1), as the waveform formulas
        // expect.
        phase += f / rate;
        phase -= std::floor(phase);
        out[i] = osc * volume * EnvelopeAt(t, synth.duration, synth.envelope);
    }
    return AudioClip::Create(std::move(name), rate, 1, std::move(out));
}

AudioClipRef SynthTone(std::string name, float frequency, float duration, Waveform waveform) {
    SynthSpec s;
    s.waveform = waveform;
    s.startFrequency = s.endFrequency = frequency;
    s.duration = duration;
    return SynthesizeClip(std::move(name), s);
}

AudioClipRef SynthSweep(std::string name, float startFrequency, float endFrequency, float duration,
                        Waveform waveform) {
    SynthSpec s;
    s.waveform = waveform;
    s.startFrequency = startFrequency;
    s.endFrequency = endFrequency;
    s.duration = duration;
    return SynthesizeClip(std::move(name), s);
}

AudioClipRef SynthNoiseBurst(std::string name, float duration, float holdFrequency, uint32_t seed) {
    SynthSpec s;
    s.waveform = Waveform::Noise;
    s.startFrequency = s.endFrequency = holdFrequency;
    s.duration = duration;
    // The release takes half the clip. At 0.1 s the stages total 0.082 s and fit; at 0.05 s they
    // total 0.057 s and EnvelopeAt shrinks them.
    s.envelope = {0.002f, 0.03f, 0.4f, duration * 0.5f};
    s.seed = seed;
    return SynthesizeClip(std::move(name), s);
}

}  // namespace eng
