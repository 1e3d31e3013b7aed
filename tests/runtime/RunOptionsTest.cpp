#include <gtest/gtest.h>

#include "runtime/RunOptions.h"

namespace rt {
namespace {

TEST(RunOptions, ParsesEveryFlag) {
    auto r = ParseRunOptions({"--offscreen", "--screenshot", "a.png", "--screenshot-at", "2.5", "--seconds",
                              "4", "--size", "640x360", "--seed", "7", "--data-dir", "/tmp/d", "--bot",
                              "--no-vsync", "--stats", "--fixed-step", "--dump-scene", "s.json"});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.mode, DisplayMode::Offscreen);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_FLOAT_EQ(*o.screenshotAt, 2.5f);
    EXPECT_FLOAT_EQ(*o.seconds, 4);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(*o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.dumpScenePath, "s.json");
    EXPECT_TRUE(o.bot && !o.vsync && o.showStats && o.fixedStep);
    EXPECT_EQ(ParseRunOptions({}).options.mode, DisplayMode::Window);
    EXPECT_TRUE(ParseRunOptions({"--help"}).help);
}

TEST(RunOptions, RefusesBadInputWithAMessageNamingIt) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--fly"}, "unknown argument '--fly'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "--bot"}, "--seconds needs a value"},
        {{"--seconds", "ten"}, "--seconds needs a number of seconds, got 'ten'"},
        {{"--seconds", "0"}, "--seconds needs a positive number"},
        {{"--screenshot-at", "-1"}, "--screenshot-at needs a number of seconds, got '-1'"},
        {{"--size", "10x10"}, "--size needs WIDTHxHEIGHT between 16 and 16384, got '10x10'"},
        {{"--size", "640x360x"}, "--size needs WIDTHxHEIGHT between 16 and 16384, got '640x360x'"},
        {{"--seed", "-3"}, "--seed needs a whole non-negative number, got '-3'"},
        {{"--offscreen", "--headless"}, "--offscreen and --headless exclude each other"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a picture: use --offscreen instead of --headless"},
        {{"--screenshot-at", "1"}, "--screenshot-at needs --screenshot FILE.png"},
        {{"--screenshot", "a.png", "--screenshot-at", "5", "--seconds", "2"},
         "--screenshot-at is after the end given by --seconds"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(ParseRunOptions(args).error, message) << args[0];
}

}  // namespace
}  // namespace rt
