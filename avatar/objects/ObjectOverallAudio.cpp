/*
 * Plays one-shot sounds picked by variant index. The creation callback fetches the source first,
 * because the PlaySound call it may then make reads that handle.
 */
#include "avatar/objects/ObjectOverallAudio.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

void SoundVariant::Describe(eng::TypeInfo<SoundVariant>& t) {
    t.Field("clips", &SoundVariant::clips);
    t.Property("Length", &SoundVariant::Length);
}

void ObjectOverallAudio::Describe(eng::TypeInfo<ObjectOverallAudio>& t) {
    t.Field("PlayOnAwake", &ObjectOverallAudio::PlayOnAwake);
    t.Field("SoundVariants", &ObjectOverallAudio::SoundVariants);
    t.Field("source", &ObjectOverallAudio::source);
    t.Method("PlaySound", &ObjectOverallAudio::PlaySound);
}

void ObjectOverallAudio::OnCreate() {
    source = GetComponent<eng::AudioSource>();
    if (PlayOnAwake && !SoundVariants.empty()) PlaySound(0);
}

void ObjectOverallAudio::PlaySound(int index) {
    eng::AudioSource* s = source.get();
    if (!s || index < 0 || index >= static_cast<int>(SoundVariants.size())) return;
    const SoundVariant& v = SoundVariants[static_cast<size_t>(index)];
    // An empty variant has to stop here, since the pick below would otherwise index into an empty
    // list.
    if (v.clips.empty()) return;
    // The pitch is written to the source itself and stays there after the call.
    s->setPitch(eng::Time::timeScale());
    // The pick relies on Range leaving out its upper bound: with 3 clips the index is 0, 1 or 2.
    s->PlayOneShot(v.clips[static_cast<size_t>(eng::Random::Range(0, v.Length()))]);
}
