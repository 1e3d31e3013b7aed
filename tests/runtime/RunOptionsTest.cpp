#include <gtest/gtest.h>

#include "runtime/RunOptions.h"

namespace rt {
namespace {

TEST(RunOptions, ParsesEveryFlag) {
    auto r = ParseRunOptions({"--offscreen",
                              "--scene",
                              "Menu",
                              "--seed",
                              "18446744073709551615",
                              "--frame-time",
                              "0.02",
                              "--duration",
                              "240",
                              "--autopilot",
                              "--screenshot",
                              "a.png",
                              "--screenshot-at",
                              "2.5",
                              "--summary",
                              "s.json",
                              "--data-dir",
                              "/tmp/d",
                              "--player-health",
                              "5",
                              "--quiet",
                              "--size",
                              "640x360",
                              "--no-vsync",
                              "--stats",
                              "--dump-scene",
                              "d.json",
                              "--give",
                              "Shield,Spikes",
                              "--give",
                              "Spikes"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.mode, DisplayMode::Offscreen);
    EXPECT_EQ(o.scene, "Menu");
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(*o.frameTime, 0.02f);
    EXPECT_FLOAT_EQ(*o.duration, 240);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_FLOAT_EQ(*o.screenshotAt, 2.5f);
    EXPECT_EQ(o.summaryPath, "s.json");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_FLOAT_EQ(*o.playerHealth, 5);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.dumpScenePath, "d.json");
    EXPECT_EQ(o.give, (std::vector<std::string>{"Shield", "Spikes", "Spikes"}));
    EXPECT_TRUE(o.autopilot && o.quiet && !o.vsync && o.showStats);
    EXPECT_TRUE(ParseRunOptions({"--help"}).help);
    EXPECT_EQ(ParseRunOptions({"--headless"}).options.mode, DisplayMode::Headless);
}

TEST(RunOptions, DefaultsLeaveTheProgramToDecide) {
    const auto r = ParseRunOptions({});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.mode, DisplayMode::Window);
    EXPECT_TRUE(o.scene.empty());
    EXPECT_FALSE(o.seed || o.frameTime || o.duration || o.screenshotAt || o.playerHealth);
    EXPECT_FALSE(o.autopilot || o.quiet || o.showStats);
    EXPECT_TRUE(o.vsync);
    EXPECT_TRUE(o.summaryPath.empty() && o.dataDir.empty());
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
}

TEST(RunOptions, RefusesBadInputWithAMessageNamingIt) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--fly"}, "unknown flag '--fly'"},
        {{"--seconds", "3"}, "unknown flag '--seconds'"},
        {{"--bot"}, "unknown flag '--bot'"},
        {{"--fixed-step"}, "unknown flag '--fixed-step'"},
        {{"--duration"}, "--duration needs a value"},
        {{"--duration", "--autopilot"}, "--duration needs a value"},
        {{"--duration", "ten"}, "--duration needs a positive number of seconds, got 'ten'"},
        {{"--duration", "0"}, "--duration needs a positive number of seconds, got '0'"},
        {{"--duration", "nan"}, "--duration needs a positive number of seconds, got 'nan'"},
        {{"--duration", "inf"}, "--duration needs a positive number of seconds, got 'inf'"},
        {{"--frame-time", "0"}, "--frame-time needs a number of seconds above 0 and at most 1, got '0'"},
        {{"--frame-time", "2"}, "--frame-time needs a number of seconds above 0 and at most 1, got '2'"},
        {{"--frame-time", "-0.1"},
         "--frame-time needs a number of seconds above 0 and at most 1, got '-0.1'"},
        {{"--player-health", "0"}, "--player-health needs a positive number of hit points, got '0'"},
        {{"--give", "Shield,,Spikes"},
         "--give needs item names separated by single commas, got 'Shield,,Spikes'"},
        {{"--give", "Shield,"}, "--give needs item names separated by single commas, got 'Shield,'"},
        {{"--screenshot-at", "-1"}, "--screenshot-at needs a number of seconds, 0 or more, got '-1'"},
        {{"--scene", ""}, "--scene needs a non-empty value"},
        {{"--summary"}, "--summary needs a value"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT between 16 and 16384, got '10x10'"},
        {{"--size", "640x360x"}, "--size needs WIDTHxHEIGHT between 16 and 16384, got '640x360x'"},
        {{"--seed", "-3"}, "--seed needs a whole non-negative number, got '-3'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole non-negative number, got '18446744073709551616'"},
        {{"--seed", "1.5"}, "--seed needs a whole non-negative number, got '1.5'"},
        {{"--offscreen", "--headless"}, "--offscreen and --headless exclude each other"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a picture: use --offscreen instead of --headless"},
        {{"--screenshot-at", "1"}, "--screenshot-at needs --screenshot FILE.png"},
        {{"--screenshot", "a.png", "--screenshot-at", "5", "--duration", "2"},
         "--screenshot-at is after the end given by --duration"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(ParseRunOptions(args).error, message) << args[0];
}

}  // namespace
}  // namespace rt
