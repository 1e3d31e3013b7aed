// The audio area's types in the registry: the sound source, and sound clips as content assets:
//   a WAV file (16-bit PCM, 1-8 channels), decoded here;
//   {"kind": "sound", "name": "Hit", "waveform": "Square", "startFrequency": 880, "endFrequency": 220,
//    "duration": 0.2, "volume": 0.8, "envelope": {"attack": 0.005, ...}, "sampleRate": 22050,
//    "seed": 1}, synthesized through ClipSynth (every member but "kind" optional).
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/JsonIO.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

void Describe(EnumInfo<Waveform>& e) {
    e.Value("Sine", Waveform::Sine).Value("Square", Waveform::Square).Value("Triangle", Waveform::Triangle);
    e.Value("Saw", Waveform::Saw).Value("Noise", Waveform::Noise);
}
// Zero times are allowed because EnvelopeAt skips a stage that has no length.
void Describe(TypeInfo<Envelope>& t) {
    t.Field("attack", &Envelope::attack, Rule().AtLeast(0));
    t.Field("decay", &Envelope::decay, Rule().AtLeast(0));
    t.Field("sustain", &Envelope::sustain, Rule().Between(0, 1));
    t.Field("release", &Envelope::release, Rule().AtLeast(0));
}
void Describe(TypeInfo<SynthSpec>& t) {
    t.Field("waveform", &SynthSpec::waveform);
    // The ranges ClipSynth accepts, so that a broken file is refused with the member named (ClipSynth
    // itself would log and give null).
    t.Field("startFrequency", &SynthSpec::startFrequency, Rule().Above(0));
    t.Field("endFrequency", &SynthSpec::endFrequency, Rule().Above(0));
    t.Field("duration", &SynthSpec::duration, Rule().Above(0).AtMost(30));
    t.Field("volume", &SynthSpec::volume, Rule().Between(0, 1));
    t.Field("envelope", &SynthSpec::envelope);
    t.Field("sampleRate", &SynthSpec::sampleRate, Rule().Between(8000, 96000));
    // The seed passes through int with its 32 bits kept: -1 in a file becomes 4294967295 and reads
    // back as -1.
    t.Property(
        "seed", [](const SynthSpec& s) { return static_cast<int>(s.seed); },
        [](SynthSpec& s, int v) { s.seed = static_cast<uint32_t>(v); });
}

namespace {

// Reads a little-endian value byte by byte, whatever the host's byte order or the pointer's
// alignment: 44 AC 00 00 (hex) gives 44100. Each byte is widened before the shift so that a high
// top byte does not reach the sign bit of an int.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A RIFF/WAVE file of 16-bit PCM samples; null with the reason otherwise.
AudioClipRef ReadWav(const std::string& file, std::string& error) {
    // A file that cannot be opened yields an empty buffer and is refused by the header test below.
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is tested first so that the comparisons stay inside the buffer.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0, format = 0;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    size_t dataSize = 0;
    // Walks the chunks that follow the 12-byte header. Each has a 4-byte id, a 4-byte size and
    // then its content; unknown ids are stepped over, and fewer than 8 bytes left at the end are
    // ignored.
    for (size_t pos = 12; pos + 8 <= b.size();) {
        const unsigned char* chunk = b.data() + pos;
        const size_t size = U32(chunk + 4);
        // The loop condition guarantees pos + 8 <= b.size(), so this subtraction cannot wrap,
        // while adding an untested size to pos could where size_t is 32 bits.
        if (size > b.size() - pos - 8) {
            error = "WAV chunk runs past the end of the file";
            return nullptr;
        }
        // The 16 bytes required here reach exactly to the end of the bit depth at chunk + 22. A
        // shorter format chunk is passed over, which ends in the missing-format error.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Points into b without copying, so b must stay alive and unchanged until the samples
            // are converted. If there are several data chunks, the last one counts.
            data = chunk + 8;
            dataSize = size;
        }
        // A chunk of 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    // Tested after the walk, so the two chunks may come in either order.
    if (!haveFormat || !data) {
        error = "WAV file without a format or data chunk";
        return nullptr;
    }
    if (format != 1 || bits != 16) {
        error = "only 16-bit PCM WAV files are supported (format " + std::to_string(format) + ", " +
                std::to_string(bits) + " bits)";
        return nullptr;
    }
    // A stored rate too large for int turns negative in the cast above and is caught by rate <= 0.
    if (channels < 1 || channels > 8 || rate <= 0 || rate > 384000) {
        error = "WAV file with " + std::to_string(channels) + " channels at " + std::to_string(rate) +
                " Hz (1-8 channels, a positive rate)";
        return nullptr;
    }
    // Only whole frames are kept: 10 bytes of stereo give 10 / 4 = 2 frames, so 4 samples, and the
    // last 2 bytes are dropped.
    const size_t frames = dataSize / (2u * static_cast<size_t>(channels));
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    // The cast to int16_t restores the sign, and the division maps the range to [-1, 1): -32768
    // becomes -1 and 16384 becomes 0.5.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(static_cast<int16_t>(U16(data + 2 * i))) / 32768.0f;
    // The clip is named after the file without folder or extension, so "sounds/hit.wav" gives
    // "hit". The checks above already cover the conditions Create refuses.
    return AudioClip::Create(std::filesystem::path(file).stem().string(), rate, channels, std::move(samples));
}

}  // namespace

void AudioClip::Describe(TypeInfo<AudioClip>& t) {
    t.Property("name", [](const AudioClip& c) { return c.name(); });
    t.Property("sampleRate", &AudioClip::sampleRate);
    t.Property("channels", &AudioClip::channels);
    t.Property("length", &AudioClip::length);
    t.AssetLoader(ReadWav);
    t.JsonAsset("sound", [](JsonReader& values, const Json& file) -> std::shared_ptr<const AudioClip> {
        // Works on a copy, because "kind" and "name" are not members of SynthSpec and have to be
        // removed before ReadMembers sees the rest.
        Json body = file;
        body.erase("kind");
        std::string name = "Sound";
        if (auto it = body.find("name"); it != body.end()) {
            values.PushMember("name");
            if (!values.Read(*TypeOf<std::string>(), &name, *it)) return nullptr;
            values.PopMember();
            body.erase("name");
        }
        // Starts from the defaults of SynthSpec, which stand for the members the file omits.
        SynthSpec synth;
        if (!values.ReadMembers({&synth, TypeOf<SynthSpec>()}, body)) return nullptr;
        return SynthesizeClip(name, synth);
    });
}

void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnCreate", &AudioSource::playOnCreate);
    // Volume, pitch and mute go through their setters, so a value set by the registry is sanitized
    // and also reaches voices already playing.
    t.Setting("volume", &AudioSource::volume, &AudioSource::setVolume, Rule().Between(0, 1));
    t.Setting("pitch", &AudioSource::pitch, &AudioSource::setPitch);
    t.Setting("mute", &AudioSource::mute, &AudioSource::setMute);
    t.Property("isPlaying", &AudioSource::isPlaying);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    // Registered once per argument count, since a function pointer does not carry the default
    // volumeScale. The unary + turns each lambda into a plain function pointer.
    t.Method(
        "PlayOneShot", +[](AudioSource& s, const AudioClipRef& c) { s.PlayOneShot(c); });
    t.Method(
        "PlayOneShot", +[](AudioSource& s, const AudioClipRef& c, float v) { s.PlayOneShot(c, v); });
}

void RegisterAudioTypes(TypeRegistry& r) {
    r.Add<AudioClip>();
    r.Add<AudioSource>();
}

}  // namespace eng
