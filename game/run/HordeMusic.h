// The run's music, rising with the horde: two looping layers synthesized here once per process and
// shared by every run (an eight-second phrase at 120 beats a minute: a calm bass and pad, and a
// driving layer of kick, hats and arpeggio over the same chords).
//
// On creation the component gives `calm` and `drive` (two looping sources) their clips and starts
// both. Every frame the horde's intensity is the living enemies over fullHorde, 1 while a boss lives,
// eased toward at `easing` per second; the calm layer plays at calmVolume, the driving layer at
// driveVolume x intensity. Both sources are music (SoundGroup::Music): the player's music volume
// scales them, and since their volumes are set again every frame a change of that setting is heard
// at once. Missing sources are skipped.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

namespace eng {
template <class T>
class TypeInfo;
}  // namespace eng

class HordeMusic final : public eng::Component {
public:
    eng::Handle<eng::AudioSource> calm;
    eng::Handle<eng::AudioSource> drive;
    float calmVolume = 0.35f;
    float driveVolume = 0.5f;
    float fullHorde = 400;
    float easing = 0.5f;

    float intensity() const { return intensity_; }
    // The two layers' clips, made on first use.
    static const std::shared_ptr<eng::AudioClip>& CalmClip();
    static const std::shared_ptr<eng::AudioClip>& DriveClip();

    static void Describe(eng::TypeInfo<HordeMusic>& t);

protected:
    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    float intensity_ = 0;
};
