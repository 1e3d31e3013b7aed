/*
 * Checks that the static Vibrator calls go to whichever bridge is installed. The first test uses
 * the desktop form, comparing its log lines with the durations passed to a rumble callback. The
 * second swaps in a recording bridge, then restores the desktop one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/platform/Vibrator.h"
#include "tests/support/LogCapture.h"

namespace eng {
namespace {

TEST(Vibrator, DesktopFormLogsVibrateRequestsAndForwardsThemToTheRumble) {
    test::LogCapture log;
    std::vector<uint32_t> rumbles;
    Vibrator::Desktop().SetRumble([&](uint32_t ms) { rumbles.push_back(ms); });

    EXPECT_TRUE(Vibrator::HasVibrator());
    Vibrator::Vibrate(16);
    Vibrator::Vibrate(0);   // nothing to do
    Vibrator::Vibrate(-5);  // nor here
    const int64_t once[] = {0, 100, 50, 30};
    Vibrator::Vibrate(once, -1);
    const int64_t loop[] = {10, 20};
    Vibrator::Vibrate(loop, 0);
    Vibrator::Vibrate();
    Vibrator::Cancel();

    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Vibrator: vibrate 16 ms",
                               "Vibrator: vibrate pattern [0, 100, 50, 30] repeat -1",
                               "Vibrator: vibrate pattern [10, 20] repeat 0",
                               "Vibrator: vibrate default",
                           }));
    // A pattern alternates off and on times, so the one-shot gives 100 + 30 = 130. The looping one
    // gives UINT32_MAX, the default call 250, and Cancel sends 0 without logging.
    EXPECT_EQ(rumbles, (std::vector<uint32_t>{16, 130, UINT32_MAX, 250, 0}));
    // The callback holds a reference to the local rumbles, so it must be detached before the test
    // returns.
    Vibrator::Desktop().SetRumble(nullptr);
}

TEST(Vibrator, AnInstalledBridgeReceivesTheCalls) {
    struct Recording final : VibratorBridge {
        // Points to the test's own vector, which is read after the bridge is replaced.
        std::vector<int64_t>* calls;
        explicit Recording(std::vector<int64_t>* c) : calls(c) {}
        void Vibrate(int64_t ms) override { calls->push_back(ms); }
        // Offsetting by 1000 keeps pattern calls distinct: repeat 1 records 1001.
        void Vibrate(std::span<const int64_t>, int repeat) override { calls->push_back(1000 + repeat); }
        void Vibrate() override { calls->push_back(-1); }
        void Cancel() override { calls->push_back(-2); }
    };
    test::LogCapture log;
    std::vector<int64_t> calls;
    Vibrator::SetBridge(std::make_unique<Recording>(&calls));
    Vibrator::Vibrate(40);
    const int64_t p[] = {0, 10};
    Vibrator::Vibrate(p, 1);
    Vibrator::Vibrate();
    Vibrator::Cancel();
    Vibrator::SetBridge(nullptr);
    Vibrator::Vibrate(5);  // the desktop bridge again
    EXPECT_EQ(calls, (std::vector<int64_t>{40, 1001, -1, -2}));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Vibrator: vibrate 5 ms"}));
}

}  // namespace
}  // namespace eng
