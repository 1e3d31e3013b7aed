#include "runtime/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace rt {
namespace {

// The dummy driver opens a device that plays to nowhere; the test asks for it itself, so it runs the
// same on a machine with a sound card, without one, and outside the test preset.
TEST(SdlAudioBackend, MixesOverlappingVoicesAndEndsThemAtTheClipsEnd) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = SdlAudioBackend::Open(error, false);
    ASSERT_NE(audio, nullptr) << error;
    const int rate = audio->deviceRate();
    auto clip =
        eng::AudioClip::Create("click", rate, 1, std::vector<float>(static_cast<size_t>(rate / 10), 0.5f));
    const auto a = audio->Play({clip, 1.0f, 1.0f});
    const auto b = audio->Play({clip, 1.0f, 2.0f});  // twice the speed: over in half the time
    ASSERT_NE(a, 0u);
    std::vector<float> out(static_cast<size_t>(rate / 20) * 2 + 200, 0.0f);
    audio->Mix(out.data(), rate / 20 + 100);
    EXPECT_GT(out[0], 0.5f);  // both voices summed (through the soft limiter)
    EXPECT_FALSE(audio->IsPlaying(b));
    EXPECT_TRUE(audio->IsPlaying(a));
    audio->Stop(a);
    EXPECT_FALSE(audio->IsPlaying(a));
    EXPECT_EQ(audio->Play({nullptr}), 0u);
}

}  // namespace
}  // namespace rt
