/*
 * Mixes playing clips into the stereo float stream that SDL's audio thread asks for. Callers add,
 * change and remove entries in a voice table; the callback walks that table, advances each voice
 * and drops those that have run out. One mutex guards the table, the id counter and the master
 * volume, so a change is heard from the next mixed block on.
 */
#include "runtime/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rt {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, bool start) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = b.get();
    // Only the rate may differ from the request; SDL converts format and channel count, so the
    // callback can rely on two floats per frame.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        // The destructor skips its cleanup when no device was opened, so the subsystem is released
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens devices paused, so the rate is in place before the callback can first use it.
    b->rate_ = have.freq;
    if (start) SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ != 0) {
        // Closing the device ends the callback, which must happen before the voices and the mutex
        // are destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    // Mix adds to what is in the buffer, so it has to start as silence.
    std::fill(out, out + frames * 2, 0.0f);
    static_cast<SdlAudioBackend*>(self)->Mix(out, frames);
}

void SdlAudioBackend::SetMasterVolume(float volume) {
    const float v = volume > 0 ? (volume < 1 ? volume : 1.0f) : 0.0f;  // NaN reads as silence
    std::lock_guard<std::mutex> lock(mutex_);
    master_ = kHeadroom * v;
}

void SdlAudioBackend::Mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const eng::AudioClip& clip = *v.clip;
        const auto count = static_cast<double>(clip.frames());
        const int channels = clip.channels();
        const float* s = clip.samples().data();
        // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device advances
        // 0.91875.
        const double step = static_cast<double>(clip.sampleRate()) * v.pitch / rate_;
        const float gain = v.volume * master_;
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            // Interpolation reads the frame after the current one, so the last usable position
            // lies just below count - 1.
            if (v.position >= count - 1) {
                if (!v.loop || count < 2) {
                    ended = true;
                    break;
                }
                // Keeps the fraction, so the loop has no jump in timing: in a 100-frame clip, 99.5
                // continues at 0.5.
                v.position = std::fmod(v.position, count - 1);
            }
            const auto i = static_cast<size_t>(v.position);
            const auto t = static_cast<float>(v.position - static_cast<double>(i));
            const float* a = s + i * channels;
            const float* b = a + channels;
            const float l = a[0] + (b[0] - a[0]) * t;
            const float r = channels > 1 ? a[1] + (b[1] - a[1]) * t : l;
            out[2 * f] += l * gain;
            out[2 * f + 1] += r * gain;
            v.position += step;
        }
        if (ended)
            it = voices_.erase(it);
        else
            ++it;
    }
    // A soft limiter keeps many overlapping one-shots from clipping harshly.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::tanh(out[i]);
}

eng::VoiceId SdlAudioBackend::Play(const eng::VoiceRequest& request) {
    // Ids start at 1, so 0 tells the caller that nothing plays. Interpolation needs at least two
    // frames.
    if (!request.clip || request.clip->frames() < 2) return 0;
    std::lock_guard lock(mutex_);
    const eng::VoiceId id = ++nextId_;
    voices_[id] = Voice{request.clip, 0, std::clamp(request.volume, 0.0f, 1.0f),
                        std::max(request.pitch, 0.0f), request.loop};
    return id;
}

void SdlAudioBackend::Stop(eng::VoiceId voice) {
    std::lock_guard lock(mutex_);
    // A voice that has already ended is no longer in the table, and erasing its id does nothing.
    voices_.erase(voice);
}

bool SdlAudioBackend::IsPlaying(eng::VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return voices_.count(voice) != 0;
}

void SdlAudioBackend::SetVolume(eng::VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void SdlAudioBackend::SetPitch(eng::VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    auto it = voices_.find(voice);
    if (it != voices_.end()) it->second.pitch = std::max(pitch, 0.0f);
}

}  // namespace rt
