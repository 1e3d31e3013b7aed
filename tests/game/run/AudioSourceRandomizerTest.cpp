/*
 * Checks how randomizers pick clips and how single-sound mode keeps a clip name from overlapping
 * itself. The names in use are shared by all randomizers through the static ActiveClips, so the
 * tests watch that list together with the silent audio output's record of what was played. Names
 * must leave the list when their time runs out, when their owner is destroyed and when the scene
 * reloads.
 */
#include "game/run/AudioSourceRandomizer.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipSynth.h"
#include "tests/support/TestScene.h"

namespace {

struct Randomizer : ::testing::Test {
    eng::test::TestScene scene{0.1f};
    // Initialised from the scene, so it has to be declared after it.
    eng::AudioSystem& audio = scene.engine().AddSystem<eng::AudioSystem>();
    // The lengths set the blocking times: coin is held for 2 + 1 = 3 s, gem for 0.5 + 1 = 1.5 s.
    eng::AudioClipRef coin = eng::SynthTone("coin", 880, 2.0f);
    eng::AudioClipRef gem = eng::SynthTone("gem", 660, 0.5f);

    AudioSourceRandomizer& Make(std::vector<eng::AudioClipRef> clips, bool single) {
        auto& obj = scene.Create("Player");
        obj.AddComponent<eng::AudioSource>();
        auto& r = obj.AddComponent<AudioSourceRandomizer>();
        r.audioClipList = std::move(clips);
        r.singleSoundPlay = single;
        return r;
    }
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& p : audio.silent()->played()) names.push_back(p.clipName);
        return names;
    }
};

TEST_F(Randomizer, SingleSoundBlocksTheNameAcrossRandomizersUntilLengthPlusOneSecond) {
    auto& first = Make({coin}, true);
    auto& second = Make({coin, gem}, true);
    auto& lonely = Make({coin}, true);
    first.Play();
    second.Play();  // only "gem" is free
    lonely.Play();  // nothing free: silent
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin", "gem"}));

    scene.StepSeconds(2.5f);  // past the clip's 2 s, not past 2 s + 1 s
    lonely.Play();
    EXPECT_EQ(Played().size(), 2u);
    // 2.5 + 0.6 = 3.1 s since the first play, just past the 3 s hold, so coin is free again.
    scene.StepSeconds(0.6f);
    lonely.Play();
    EXPECT_EQ(Played().back(), "coin");
}

TEST_F(Randomizer, PausedTimeHoldsTheReleaseAndPlainModeRepeatsFreely) {
    auto& plain = Make({gem}, false);
    plain.Play();
    plain.Play();
    EXPECT_EQ(Played().size(), 2u);
    // Plain mode does not enter its names in the shared list, so it blocks nobody.
    EXPECT_TRUE(AudioSourceRandomizer::ActiveClips().empty());

    auto& single = Make({gem}, true);
    single.Play();
    eng::Time::setTimeScale(0);
    // Five seconds would outlast gem's 1.5 s hold several times over, but at time scale 0 none of
    // it counts. The 1.6 s after resuming is what releases the name.
    scene.StepSeconds(5);
    EXPECT_EQ(AudioSourceRandomizer::ActiveClips().size(), 1u);
    eng::Time::setTimeScale(1);
    scene.StepSeconds(1.6f);
    EXPECT_TRUE(AudioSourceRandomizer::ActiveClips().empty());
}

TEST_F(Randomizer, DestroyingThePlayerOrReloadingReleasesItsNames) {
    auto& dying = Make({coin}, true);
    dying.Play();
    scene.StepSeconds(0.5f);
    // Only 0.5 s of coin's 3 s hold has passed, so the name can be gone only because its owner was
    // destroyed.
    scene.engine().Destroy(dying.object());
    scene.Step();
    EXPECT_TRUE(AudioSourceRandomizer::ActiveClips().empty());
    auto& other = Make({coin}, true);
    other.Play();
    EXPECT_EQ(Played(), (std::vector<std::string>{"coin", "coin"}));

    Make({}, false).Play();  // an empty list plays nothing
    EXPECT_EQ(Played().size(), 2u);
}

TEST(RandomizerReload, ASceneReloadLeavesNothingBlocked) {
    eng::test::TestScene scene;
    scene.engine().AddSystem<eng::AudioSystem>();
    scene.engine().RegisterScene("Run", [](eng::Scene&) {
        auto& obj = eng::Engine::Current().CreateObject("Chest");
        obj.AddComponent<eng::AudioSource>();
        auto& r = obj.AddComponent<AudioSourceRandomizer>();
        r.audioClipList = {eng::SynthTone("open", 440, 1.0f)};
        r.singleSoundPlay = true;
        r.playOnStart = true;
    });
    scene.engine().LoadSceneNow("Run");
    // Read without stepping a frame: playOnStart has already played and entered the name during
    // the load.
    EXPECT_EQ(AudioSourceRandomizer::ActiveClips().size(), 1u);
    scene.engine().LoadScene("Run");
    scene.Step(2);
    EXPECT_EQ(AudioSourceRandomizer::ActiveClips().size(), 1u);  // the new scene's own play only
}

}  // namespace
