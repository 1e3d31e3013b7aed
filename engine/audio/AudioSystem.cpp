/*
 * Gives sound calls a backend in every case: the one owned by the current engine's system, or a
 * shared do-nothing one. Sources look it up through Backend() on each use and do not store it.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/scene/Engine.h"
#include "engine/scene/Time.h"

namespace eng {
namespace {

// Used when the engine has no audio system: nothing plays and nothing is kept.
class NullAudioBackend final : public AudioBackend {
public:
    VoiceId Play(const VoiceRequest&) override { return 0; }
    void Stop(VoiceId) override {}
    bool IsPlaying(VoiceId) const override { return false; }
    void SetVolume(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
};

}  // namespace

AudioSystem::AudioSystem() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // backend_ is never left null, which backend() and OnFrameBegin rely on when they dereference
    // it.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::OnFrameBegin() {
    backend_->Update(Time::unscaledDeltaTime());
}

AudioBackend& AudioSystem::Backend() {
    if (Engine* e = Engine::CurrentOrNull())
        if (AudioSystem* a = e->GetSystem<AudioSystem>()) return a->backend();
    static NullAudioBackend fallback;
    return fallback;
}

}  // namespace eng
