// The engine system that owns the sound backend and advances it once per frame.
//
// Sources reach the backend through AudioSystem::Backend(): the current engine's system, or, with
// none added, a process-wide backend that plays and keeps nothing, so that sound calls never fail in
// a scene without sound. The runtime swaps in its device backend with SetBackend; the default is silent.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/EngineSystem.h"

namespace eng {

class AudioSystem final : public EngineSystem {
public:
    AudioSystem();

    AudioBackend& backend() { return *backend_; }
    // The silent backend when it is the one in use, else null.
    SilentAudioBackend* silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }
    // Null puts a fresh silent backend back.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Voices advance by the real frame time at the start of each frame.
    void OnFrameBegin() override;

    static AudioBackend& Backend();

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace eng
