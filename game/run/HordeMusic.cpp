/*
 * Synthesizes two eight-second loops sample by sample and plays them together, the second one's
 * volume following the pressure of the fight. Each clip function starts from a silent buffer, lets
 * the instrument helpers add into it, and hands the sum to Finish for limiting. OnFirstFrame
 * starts both loops in the same frame, the driving one silent, and their equal lengths let the
 * chords line up. After that OnUpdate touches volumes only, moving intensity_ by a bounded step
 * per frame.
 */
#include "game/run/HordeMusic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Time.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EnemyController.h"

namespace {

constexpr int kRate = 22050;
constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr int kBeats = 16;     // four bars of four
constexpr float kPi = 3.14159265f;
// The phrase's chords, one a bar: roots in Hz (A, F, C, G), with a minor or major third.
constexpr float kRoots[4] = {110.0f, 87.31f, 130.81f, 98.0f};
// Equal-tempered ratios to the root: 1.1892 is three semitones (minor), 1.2599 is four (major), so
// only the first bar is minor.
constexpr float kThirds[4] = {1.1892f, 1.2599f, 1.2599f, 1.2599f};

std::vector<float> Silence() {
    return std::vector<float>(static_cast<size_t>(kRate * kBeat * kBeats), 0.0f);
}

// Adds a tone from `start` seconds, `length` long, with a short attack and an exponential fade.
void Tone(std::vector<float>& out, float start, float length, float freq, float gain, bool bright) {
    const size_t from = static_cast<size_t>(start * kRate);
    const size_t count = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < count && from + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The level climbs over the first 10 ms, which avoids a click, and the fade has reached
        // about 5% (e^-3) at the end of the note, whatever its length.
        const float env = std::min(1.0f, t / 0.01f) * std::exp(-3.0f * t / length);
        const float phase = 2 * kPi * freq * t;
        const float wave = bright ? std::sin(phase) + 0.3f * std::sin(3 * phase) : std::sin(phase);
        out[from + i] += gain * env * wave;
    }
}

void Kick(std::vector<float>& out, float start, float gain) {
    const size_t from = static_cast<size_t>(start * kRate);
    float phase = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.18f * kRate) && from + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops from 135 Hz towards 45 Hz. Phase is summed sample by sample because the
        // frequency changes: taking it as frequency times t would bend the pitch wrongly.
        phase += 2 * kPi * (45 + 90 * std::exp(-t * 30)) / kRate;
        out[from + i] += gain * std::exp(-t * 18) * std::sin(phase);
    }
}

void Hat(std::vector<float>& out, float start, float gain, uint32_t& noise) {
    const size_t from = static_cast<size_t>(start * kRate);
    float last = 0;
    for (size_t i = 0; i < static_cast<size_t>(0.05f * kRate) && from + i < out.size(); ++i) {
        // The state belongs to the caller, so successive hats continue one sequence instead of
        // repeating the same burst; unsigned overflow wraps by definition. Dropping 8 bits leaves
        // 24, which the next line maps to -1 up to just below 1.
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
        const float high = white - last;  // a crude high pass: hats, not a hiss
        last = white;
        out[from + i] += gain * std::exp(-static_cast<float>(i) / kRate * 80) * high;
    }
}

std::shared_ptr<eng::AudioClip> Finish(const char* name, std::vector<float> samples) {
    for (float& s : samples) s = std::tanh(s);  // soft limit: the layers never clip
    return eng::AudioClip::Create(name, kRate, 1, std::move(samples));
}

}  // namespace

const std::shared_ptr<eng::AudioClip>& HordeMusic::CalmClip() {
    static const std::shared_ptr<eng::AudioClip> clip = [] {
        std::vector<float> s = Silence();
        for (int bar = 0; bar < 4; ++bar) {
            const float at = static_cast<float>(bar) * 4 * kBeat;
            Tone(s, at, 4 * kBeat, kRoots[bar], 0.35f, false);
            // The third, an octave up: in the first bar 110 x 2 x 1.1892, about 262 Hz. The factor
            // 3 below gives the fifth in that same octave.
            Tone(s, at, 4 * kBeat, kRoots[bar] * 2 * kThirds[bar], 0.12f, false);
            Tone(s, at, 4 * kBeat, kRoots[bar] * 3, 0.08f, false);
            Tone(s, at + 2 * kBeat, 2 * kBeat, kRoots[bar] * 1.5f, 0.18f, false);
        }
        return Finish("MusicCalm", std::move(s));
    }();
    return clip;
}

const std::shared_ptr<eng::AudioClip>& HordeMusic::DriveClip() {
    static const std::shared_ptr<eng::AudioClip> clip = [] {
        std::vector<float> s = Silence();
        uint32_t noise = 7;
        for (int beat = 0; beat < kBeats; ++beat) {
            const float at = static_cast<float>(beat) * kBeat;
            const int bar = beat / 4;
            Kick(s, at, 0.6f);
            Hat(s, at + kBeat / 2, 0.25f, noise);
            // An arpeggio on the eighths: root, third, fifth, octave.
            const float notes[4] = {1.0f, kThirds[bar], 1.5f, 2.0f};
            for (int half = 0; half < 2; ++half) {
                // Two notes a beat make the figure span two beats: beat 0 plays root and third,
                // beat 1 fifth and octave, beat 2 starts over. The factor 4 lifts it two octaves,
                // from 110 Hz to 440.
                const float f = kRoots[bar] * 4 * notes[(beat * 2 + half) % 4];
                Tone(s, at + static_cast<float>(half) * kBeat / 2, kBeat / 2, f, 0.1f, true);
            }
        }
        return Finish("MusicDrive", std::move(s));
    }();
    return clip;
}

void HordeMusic::Describe(eng::TypeInfo<HordeMusic>& t) {
    t.Field("calm", &HordeMusic::calm);
    t.Field("drive", &HordeMusic::drive);
    t.Field("calmVolume", &HordeMusic::calmVolume, eng::Rule().Between(0, 1));
    t.Field("driveVolume", &HordeMusic::driveVolume, eng::Rule().Between(0, 1));
    t.Field("fullHorde", &HordeMusic::fullHorde, eng::Rule().AtLeast(1));
    // A negative easing would hand std::clamp a lower bound above its upper one, which is
    // undefined behaviour.
    t.Field("easing", &HordeMusic::easing, eng::Rule().AtLeast(0));
}

void HordeMusic::OnFirstFrame() {
    if (eng::AudioSource* s = calm.get()) {
        s->group = eng::SoundGroup::Music;
        s->clip = CalmClip();
        s->loop = true;
        s->setVolume(calmVolume);
        s->Play();
    }
    if (eng::AudioSource* s = drive.get()) {
        s->group = eng::SoundGroup::Music;
        s->clip = DriveClip();
        s->loop = true;
        s->setVolume(0);
        s->Play();
    }
}

void HordeMusic::OnUpdate() {
    const float horde = static_cast<float>(EnemyController::enemies.size()) / fullHorde;
    const float aim = BossController::bosses.empty() ? std::min(horde, 1.0f) : 1.0f;
    const float step = easing * eng::Time::deltaTime();
    // Moves at most one step and lands exactly on the aim when closer: at easing 0.5 a 0.02 s
    // frame moves 0.01, so a full rise takes two seconds.
    intensity_ += std::clamp(aim - intensity_, -step, step);
    // Set again every frame, so that a change of the music volume reaches the playing layers.
    if (eng::AudioSource* s = calm.get()) s->setVolume(calmVolume);
    if (eng::AudioSource* s = drive.get()) s->setVolume(driveVolume * intensity_);
}
