/*
 * Plays a random clip, either freely or, in single-sound mode, from those whose names are not in
 * the shared activeClips. Such a start records the name there and in the component's own held_,
 * then leaves a timed Release to give it back.
 */
#include "game/run/AudioSourceRandomizer.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"

void AudioSourceRandomizer::OnCreate() {
    m_AudioSource = object().GetComponent<eng::AudioSource>();
    // Comes after the source lookup, because Play is silent without a source.
    if (playOnStart) Play();
}

void AudioSourceRandomizer::Play() {
    eng::AudioSource* source = m_AudioSource.get();
    if (!singleSoundPlay) {
        if (audioClipList.empty()) return;
        const auto index = static_cast<size_t>(eng::Random::Range(0, static_cast<int>(audioClipList.size())));
        if (source != nullptr) source->PlayOneShot(audioClipList[index]);
        return;
    }
    std::vector<const eng::AudioClipRef*> candidates;
    for (const auto& clip : audioClipList) {
        if (!clip) continue;
        if (std::find(activeClips.begin(), activeClips.end(), clip->name()) == activeClips.end())
            candidates.push_back(&clip);
    }
    // Every usable clip is still blocked, so this call plays nothing.
    if (candidates.empty()) return;
    const eng::AudioClipRef& clip =
        *candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
    if (source != nullptr) source->PlayOneShot(clip);
    activeClips.push_back(clip->name());
    held_.push_back(clip->name());
    StartSequence(Release(clip->name(), clip->length() + 1.0f));
}

// The name is taken by value because the coroutine outlives the Play call that started it.
eng::Sequence AudioSourceRandomizer::Release(std::string name, float seconds) {
    co_await eng::Wait::Seconds(seconds);
    ReleaseOne(name);
}

void AudioSourceRandomizer::ReleaseOne(const std::string& name) {
    auto mine = std::find(held_.begin(), held_.end(), name);
    // A name this component does not hold is left alone, as the shared entry may belong to another
    // randomizer.
    if (mine == held_.end()) return;
    held_.erase(mine);
    auto it = std::find(activeClips.begin(), activeClips.end(), name);
    if (it != activeClips.end()) activeClips.erase(it);
}

void AudioSourceRandomizer::ReleaseHeld() {
    // The pending releases die with the component's sequences; give the names back now.
    while (!held_.empty()) ReleaseOne(held_.back());
}

void AudioSourceRandomizer::OnDisable() {
    // A Release left running could later free a name booked again after re-enabling.
    StopAllSequences();
    ReleaseHeld();
}

void AudioSourceRandomizer::OnDestroyed() {
    ReleaseHeld();
}
