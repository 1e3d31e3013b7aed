/*
 * Plays clips through audio sources in a scene stepped by hand, and reads the outcome from a
 * silent backend that records plays and counts stops and sounds still running. Calls on a source
 * add records at once, while clips run out as stepping advances game time, so expected counts
 * follow from step count, clip length and pitch. Group volumes are static and outlive a scene, so
 * the test that changes them sets them to 1 at its end. The synthesizer tests need no scene: they
 * check sample data directly, or the messages logged for refused input.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "engine/scene/ObjectTemplate.h"
#include "tests/support/TestScene.h"

namespace eng {
namespace {

// Members initialize in declaration order, and each one needs the one above it: the system is
// added to the scene's engine, and the backend is taken from the system. One step lasts 0.02 s,
// which the timing sums in the tests rely on.
struct SoundScene {
    test::TestScene scene{0.02f};
    AudioSystem& audio = scene.engine().AddSystem<AudioSystem>();
    SilentAudioBackend& silent = *audio.silent();
};

TEST(AudioSource, OneShotIsRecordedWithNameAndTimeAndNeverStopsTheSource) {
    SoundScene s;
    auto& source = s.scene.Spawn<AudioSource>("Chest");
    source.clip = SynthTone("hum", 220, 1.0f);
    source.loop = true;
    source.Play();
    s.scene.Step(10);  // 0.2 s of game time
    AudioClipRef coin = SynthTone("coin", 880, 0.1f);
    source.PlayOneShot(coin, 0.5f);
    source.PlayOneShot(coin);  // overlaps the first
    ASSERT_EQ(s.silent.played().size(), 3u);
    // Record 0 is the looping hum, so the first coin is record 1.
    const PlayRecord& first = s.silent.played()[1];
    EXPECT_EQ(first.clipName, "coin");
    EXPECT_FLOAT_EQ(first.time, 0.2f);
    EXPECT_TRUE(first.oneShot);
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_EQ(first.sourceName, "Chest");
    EXPECT_EQ(s.silent.played()[2].clipName, "coin");
    EXPECT_EQ(s.silent.stopCount(), 0u);
    EXPECT_EQ(s.silent.playingCount(), 3u);

    // The one-shots end after their length; the source's own looping clip plays on.
    s.scene.Step(6);
    // Six steps add 0.12 s, which outlasts the 0.1 s coins and leaves the hum.
    EXPECT_EQ(s.silent.playingCount(), 1u);
    EXPECT_TRUE(source.isPlaying());
    // Stop ends the source's clip; a one-shot started later is not affected by the earlier Stop.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.PlayOneShot(coin);
    // A running one-shot alone makes the source count as playing, although its own clip was
    // stopped.
    EXPECT_TRUE(source.isPlaying());
    source.PlayOneShot(nullptr);  // plays nothing
    // The hum and three coins make four; the null clip leaves no record.
    EXPECT_EQ(s.silent.played().size(), 4u);
}

TEST(AudioSource, PitchChangesPlaybackSpeedOfTheClipAndItsOneShots) {
    SoundScene s;
    auto& source = s.scene.Spawn<AudioSource>("Engine");
    source.clip = SynthTone("tick", 440, 0.5f);
    source.setPitch(2);
    source.Play();
    source.PlayOneShot(SynthTone("tock", 440, 1.0f));
    s.scene.Step(13);  // 0.26 s: the 0.5 s clip at double speed is done, the 1 s one-shot is not
    // After 0.26 s at pitch 2, 0.52 s of sound has been consumed: more than the tick's 0.5 s,
    // about half of the tock's 1 s.
    EXPECT_EQ(s.silent.playingCount(), 1u);
    source.setPitch(0);  // the game paused: the one-shot holds still
    // These 2 s would easily finish the remaining 0.48 s if time still advanced for the one-shot.
    s.scene.Step(100);
    EXPECT_TRUE(source.isPlaying());
    source.setPitch(-1);  // negative counts as 0
    EXPECT_FLOAT_EQ(source.pitch(), 0.0f);
    source.setVolume(3);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
}

TEST(AudioSource, PlaysOnCreationWhenAskedAndStopsItsClipWhenDestroyed) {
    SoundScene s;
    ObjectTemplate tmpl("Effect");
    auto& proto = tmpl.root().AddComponent<AudioSource>();
    proto.clip = SynthNoiseBurst("whoosh", 2.0f);
    proto.playOnCreate = true;
    proto.setVolume(0.25f);
    SceneObject* copy = s.scene.engine().Instantiate(tmpl);
    // The copy plays during Instantiate, before any step, and the single record shows that the
    // template's own component stayed quiet.
    ASSERT_EQ(s.silent.played().size(), 1u);
    EXPECT_EQ(s.silent.played()[0].clipName, "whoosh");
    EXPECT_FLOAT_EQ(s.silent.played()[0].volume, 0.25f);
    copy->GetComponent<AudioSource>()->PlayOneShot(SynthTone("ping", 1000, 1.0f));
    Destroy(copy);
    s.scene.Step();
    // The clip stopped with its source; the one-shot plays to its end.
    EXPECT_EQ(s.silent.stopCount(), 1u);
    EXPECT_EQ(s.silent.playingCount(), 1u);
}

TEST(AudioSource, TheGroupVolumeScalesItsSourcesOnly) {
    SoundScene s;
    AudioSource::SetGroupVolume(SoundGroup::Effects, 0.5f);
    AudioSource::SetGroupVolume(SoundGroup::Music, 2.0f);  // clamped to 1
    auto& effect = s.scene.Spawn<AudioSource>("Hit");
    effect.setVolume(0.8f);
    auto& music = s.scene.Spawn<AudioSource>("Music");
    music.group = SoundGroup::Music;
    music.setVolume(0.6f);
    effect.PlayOneShot(SynthTone("hit", 440, 0.1f));
    music.clip = SynthTone("theme", 220, 1.0f);
    music.Play();
    ASSERT_EQ(s.silent.played().size(), 2u);
    // The effect source keeps its default group: 0.8 * 0.5 = 0.4. The music stays at 0.6 * 1,
    // which would be 1.2 without the clamp.
    EXPECT_FLOAT_EQ(s.silent.played()[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(s.silent.played()[1].volume, 0.6f);
    AudioSource::SetGroupVolume(SoundGroup::Effects, NAN);
    // NaN is stored as 0, so it cannot spread into later volume products.
    EXPECT_EQ(AudioSource::GroupVolume(SoundGroup::Effects), 0.0f);
    AudioSource::SetGroupVolume(SoundGroup::Effects, 1);
    AudioSource::SetGroupVolume(SoundGroup::Music, 1);
}

TEST(ClipSynth, ClipsHaveTheirLengthStayInRangeAndRepeatForTheSameSpec) {
    const struct {
        AudioClipRef clip;
        float length;
    } cases[] = {
        {SynthTone("beep", 440, 0.25f), 0.25f},
        {SynthSweep("zap", 1200, 200, 0.4f), 0.4f},
        {SynthNoiseBurst("hit", 0.1f, 4000), 0.1f},
        {SynthTone("buzz", 110, 1.5f, Waveform::Saw), 1.5f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.clip);
        EXPECT_NEAR(c.clip->length(), c.length, 1e-4f) << c.clip->name();
        EXPECT_EQ(c.clip->channels(), 1);
        float peak = 0;
        for (float v : c.clip->samples()) peak = std::fmax(peak, std::fabs(v));
        // The lower bound rejects a silent clip, the upper one a clip louder than 0.8 beyond
        // rounding.
        EXPECT_GT(peak, 0.1f) << c.clip->name();
        EXPECT_LE(peak, 0.8f + 1e-6f) << c.clip->name();
        EXPECT_NEAR(c.clip->samples().back(), 0.0f, 0.02f) << c.clip->name() << " ends released";
    }
    // Noise depends on the spec and not on the clip's name; below, changing just the last argument
    // from 1 to 2 gives different samples.
    EXPECT_EQ(SynthNoiseBurst("a", 0.1f)->samples(), SynthNoiseBurst("b", 0.1f)->samples());
    EXPECT_NE(SynthNoiseBurst("a", 0.1f, 22050, 1)->samples(),
              SynthNoiseBurst("a", 0.1f, 22050, 2)->samples());
}

TEST(ClipSynth, BadSpecsAndClipsAreRefusedWithAMessage) {
    test::LogCapture log;
    SynthSpec synth;
    synth.duration = 0;
    EXPECT_EQ(SynthesizeClip("silent", synth), nullptr);
    // The duration is made valid again so that the frequency is what gets refused.
    synth.duration = 0.1f;
    synth.startFrequency = -5;
    EXPECT_EQ(SynthesizeClip("negative", synth), nullptr);
    EXPECT_EQ(AudioClip::Create("odd", 22050, 2, std::vector<float>(3)), nullptr);
    EXPECT_EQ(AudioClip::Create("norate", 0, 1, {}), nullptr);
    // Comparing the whole list also fixes the order and allows one message per refusal.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "Synthesized clip 'silent': the duration must be above 0 and at most 30 seconds",
                  "Synthesized clip 'negative': the frequencies must be above 0",
                  "Sound clip 'odd': 3 samples do not divide into 2 channels",
                  "Sound clip 'norate': the sample rate 0 is not positive",
              }));
}

TEST(AudioSource, WithoutAnAudioSystemNothingPlaysAndNothingFails) {
    test::TestScene scene;
    auto& source = scene.Spawn<AudioSource>();
    source.clip = SynthTone("beep", 440, 0.2f);
    source.Play();
    source.PlayOneShot(source.clip);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace eng
