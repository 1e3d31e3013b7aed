/*
 * Checks how a list of command-line words becomes run options or one error message.
 * ParseRunOptions takes the words and returns a result holding the options, the error text and a
 * help mark; an empty error means the line was accepted. The tests go from a long valid line and
 * an empty one to refused input, batch runs and the limits of the number ranges. Refusals are
 * compared word for word, so a change to a message or a limit in the parser has to be made here
 * too. No state is shared: each call starts from nothing.
 */
#include <gtest/gtest.h>

#include "runtime/RunOptions.h"

namespace rt {
namespace {

// One long line of flags that may stand together, with each parsed value compared. --headless gets
// a call of its own because it excludes --offscreen; --help has one too. Replay and batch flags
// are covered by the tests further down, as they refuse several of the flags used here.
TEST(RunOptions, ParsesEveryFlag) {
    // The values have to agree with each other as well: the screenshot at 2.5 seconds lies before
    // the end at 240, otherwise the line would be refused. --give stands twice to show that a
    // repeated flag adds to the list.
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
                              "--max-enemies",
                              "5000",
                              "--quiet",
                              "--size",
                              "640x360",
                              "--no-vsync",
                              "--stats",
                              "--dump-scene",
                              "d.json",
                              "--record",
                              "r.jsonl",
                              "--give",
                              "Shield,Spikes",
                              "--give",
                              "Spikes"});
    // An ASSERT, because the lines below dereference optional values that a refused line may have
    // left unset.
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.mode, DisplayMode::Offscreen);
    EXPECT_EQ(o.scene, "Menu");
    // The largest 64-bit seed, 2^64-1. Going through a double would round it, so it has to be read
    // as an integer.
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_FLOAT_EQ(*o.frameTime, 0.02f);
    EXPECT_FLOAT_EQ(*o.duration, 240);
    EXPECT_EQ(o.screenshotPath, "a.png");
    EXPECT_FLOAT_EQ(*o.screenshotAt, 2.5f);
    EXPECT_EQ(o.summaryPath, "s.json");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_FLOAT_EQ(*o.playerHealth, 5);
    EXPECT_EQ(o.maxEnemies, 5000);
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.dumpScenePath, "d.json");
    EXPECT_EQ(o.recordPath, "r.jsonl");
    // "Shield,Spikes" is split at the comma, then the second --give appends "Spikes". Order and
    // duplicates are kept: an item named twice is in the list twice.
    EXPECT_EQ(o.give, (std::vector<std::string>{"Shield", "Spikes", "Spikes"}));
    // vsync is the one switch here that starts on and is turned off by its flag; the other three
    // start off.
    EXPECT_TRUE(o.autopilot && o.quiet && !o.vsync && o.showStats);
    EXPECT_TRUE(ParseRunOptions({"--help"}).help);
    EXPECT_EQ(ParseRunOptions({"--headless"}).options.mode, DisplayMode::Headless);
}

TEST(RunOptions, DefaultsLeaveTheProgramToDecide) {
    // An empty command line is valid and must give no error.
    const auto r = ParseRunOptions({});
    ASSERT_EQ(r.error, "");
    const auto& o = r.options;
    EXPECT_EQ(o.mode, DisplayMode::Window);
    EXPECT_TRUE(o.scene.empty());
    // These are unset, not 0. The difference matters because 0 is a valid value for some of them,
    // such as the seed and the screenshot time, so the caller has to be able to tell "not given"
    // from "given as 0".
    EXPECT_FALSE(o.seed || o.frameTime || o.duration || o.screenshotAt || o.playerHealth || o.maxEnemies);
    EXPECT_FALSE(o.autopilot || o.quiet || o.showStats);
    EXPECT_TRUE(o.vsync);
    EXPECT_TRUE(o.summaryPath.empty() && o.dataDir.empty());
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
}

// Each row is a command line with one fault and the full message it must produce, which names the
// flag and, where there is one, the refused value as it was typed.
TEST(RunOptions, RefusesBadInputWithAMessageNamingIt) {
    // This and the next four strings are the shared starts of messages. Each ends with an opening
    // quote; a row adds the refused text and the closing quote.
    const std::string duration = "--duration needs a number of seconds above 0 and at most 86400, got '";
    // The rows 0.0009 and 0.3 lie just outside this range; the last test of the file accepts both
    // of its ends, 0.001 and 0.25.
    const std::string frameTime = "--frame-time needs a number of seconds from 0.001 to 0.25, got '";
    // Seeds are plain digits: 1e3 is refused although it is a whole number, and
    // 18446744073709551616 is one more than 64 bits can hold.
    const std::string seed = "--seed needs a whole number from 0 to 18446744073709551615, got '";
    // Width and height are each held to the range, so 640x16385 fails on its height alone. Nothing
    // may follow the second number, which rules out "640x360x".
    const std::string size = "--size needs WIDTHxHEIGHT, each a whole number from 16 to 16384, got '";
    // The budget follows the same digits-only rule as the seed, so 5e3 is refused while 5000 is
    // accepted.
    const std::string enemies = "--max-enemies needs a whole number of enemies from 1 to 20000, got '";
    // A following flag is not taken as a value: "--duration --autopilot" lacks one, while -0.1 is
    // taken as a value and refused for its range. 1e-50 is above 0 as written but becomes 0 as a
    // float, so the limit has to hold after the conversion. Flags that exclude each other are
    // refused in either order, as the --replay rows show with --seed after it and --autopilot
    // before it.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--fly"}, "unknown flag '--fly'"},
        {{"--seconds", "3"}, "unknown flag '--seconds'"},
        {{"--bot"}, "unknown flag '--bot'"},
        {{"--fixed-step"}, "unknown flag '--fixed-step'"},
        {{"--duration"}, "--duration needs a value"},
        {{"--duration", "--autopilot"}, "--duration needs a value"},
        {{"--give", "Shield,,Spikes"},
         "--give needs item names separated by single commas, got 'Shield,,Spikes'"},
        {{"--give", "Shield,"}, "--give needs item names separated by single commas, got 'Shield,'"},
        {{"--scene", ""}, "--scene needs a non-empty value"},
        {{"--summary"}, "--summary needs a value"},
        {{"--record"}, "--record needs a value"},
        {{"--replay", ""}, "--replay needs a non-empty value"},
        // One grammar for every number: no spaces, signs, hexadecimal, infinities or trailing text.
        {{"--duration", "ten"}, duration + "ten'"},
        {{"--duration", "0"}, duration + "0'"},
        {{"--duration", "1e-50"}, duration + "1e-50'"},  // a float 0
        {{"--duration", "86401"}, duration + "86401'"},
        {{"--duration", "nan"}, duration + "nan'"},
        {{"--duration", "inf"}, duration + "inf'"},
        {{"--duration", " 5"}, duration + " 5'"},
        {{"--duration", "5 "}, duration + "5 '"},
        {{"--duration", "+5"}, duration + "+5'"},
        {{"--duration", "0x10"}, duration + "0x10'"},
        {{"--duration", "5s"}, duration + "5s'"},
        {{"--duration", "1e"}, duration + "1e'"},
        {{"--duration", "."}, duration + ".'"},
        {{"--frame-time", "0"}, frameTime + "0'"},
        {{"--frame-time", "1e-45"}, frameTime + "1e-45'"},
        {{"--frame-time", "0.0009"}, frameTime + "0.0009'"},
        {{"--frame-time", "0.3"}, frameTime + "0.3'"},
        {{"--frame-time", "-0.1"}, frameTime + "-0.1'"},
        {{"--player-health", "0"},
         "--player-health needs a number of hit points above 0 and at most 1e9, got '0'"},
        {{"--player-health", "1e10"},
         "--player-health needs a number of hit points above 0 and at most 1e9, got '1e10'"},
        {{"--max-enemies", "0"}, enemies + "0'"},
        {{"--max-enemies", "20001"}, enemies + "20001'"},
        {{"--max-enemies", "-1"}, enemies + "-1'"},
        {{"--max-enemies", "5e3"}, enemies + "5e3'"},
        {{"--max-enemies"}, "--max-enemies needs a value"},
        {{"--replay", "r", "--max-enemies", "9"},
         "--max-enemies cannot be given with --replay: the replay file sets it"},
        {{"--screenshot-at", "-1"}, "--screenshot-at needs a number of seconds from 0 to 86400, got '-1'"},
        {{"--seed", " 1"}, seed + " 1'"},
        {{"--seed", "-3"}, seed + "-3'"},
        {{"--seed", "+3"}, seed + "+3'"},
        {{"--seed", "18446744073709551616"}, seed + "18446744073709551616'"},
        {{"--seed", "1.5"}, seed + "1.5'"},
        {{"--seed", "1e3"}, seed + "1e3'"},
        {{"--size", "10x10"}, size + "10x10'"},
        {{"--size", "640x360x"}, size + "640x360x'"},
        {{"--size", " 640x360"}, size + " 640x360'"},
        {{"--size", "640x 360"}, size + "640x 360'"},
        {{"--size", "+640x360"}, size + "+640x360'"},
        {{"--size", "640x16385"}, size + "640x16385'"},
        {{"--size", "640"}, size + "640'"},
        {{"--offscreen", "--headless"}, "--offscreen and --headless exclude each other"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a picture: use --offscreen instead of --headless"},
        {{"--screenshot-at", "1"}, "--screenshot-at needs --screenshot FILE.png"},
        {{"--screenshot", "a.png", "--screenshot-at", "5", "--duration", "2"},
         "--screenshot-at is after the end given by --duration"},
        // What a replay file decides cannot come from the command line as well.
        {{"--replay", "r", "--seed", "2"}, "--seed cannot be given with --replay: the replay file sets it"},
        {{"--autopilot", "--replay", "r"},
         "--autopilot cannot be given with --replay: the replay file sets it"},
        {{"--replay", "r", "--duration", "2"},
         "--duration cannot be given with --replay: the replay file sets it"},
        {{"--replay", "r", "--data-dir", "d"},
         "--data-dir cannot be given with --replay: the replay file sets it"},
    };
    // args.back() labels a failure with the last word of its row, so a row must hold at least one
    // word.
    for (const auto& [args, message] : cases) EXPECT_EQ(ParseRunOptions(args).error, message) << args.back();
}

TEST(RunOptions, BatchFlags) {
    // The range 51..100 includes both ends: 100 - 51 + 1 = 50 seeds, just what --batch 50 asks
    // for. Any other count is refused, see the row with 1..3 below.
    const auto r =
        ParseRunOptions({"--batch", "50", "--seeds", "51..100", "--loadout", "Pistol,Artillery", "--jobs",
                         "4", "--plot", "b.png", "--content", "copy", "--duration", "90"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(*r.options.batch, 50);
    EXPECT_EQ(*r.options.seeds, (std::pair<uint64_t, uint64_t>{51, 100}));
    EXPECT_EQ(r.options.loadouts, (std::vector<std::string>{"Pistol", "Artillery"}));
    EXPECT_EQ(*r.options.jobs, 4);
    EXPECT_EQ(r.options.csvPath, "batch.csv");  // the default
    EXPECT_EQ(r.options.plotPath, "b.png");
    EXPECT_EQ(r.options.contentDir, "copy");
    // The smallest batch: a range whose two ends are equal holds one seed.
    EXPECT_EQ(ParseRunOptions({"--batch", "1", "--seeds", "7..7"}).error, "");
    // --loadout also works without --batch, but then takes a single name.
    const auto single = ParseRunOptions({"--loadout", "Bulwark", "--until-death", "--headless"});
    ASSERT_EQ(single.error, "");
    EXPECT_TRUE(single.options.untilDeath);

    // The rules between flags make up most of this table. The range 1..3 holds three seeds and is
    // refused for a batch of 2, so spare seeds are not ignored. --seeds and --plot mean nothing
    // without --batch, while --seed and --summary are refused with it. 100001 runs is one above
    // the limit.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--batch", "0"}, "--batch needs a whole number of runs from 1 to 100000, got '0'"},
        {{"--batch", "100001"}, "--batch needs a whole number of runs from 1 to 100000, got '100001'"},
        {{"--batch", "2", "--jobs", "0"}, "--jobs needs a whole number from 1 to 1024, got '0'"},
        {{"--batch", "2", "--seeds", "5..1"}, "--seeds needs A..B, whole numbers with A <= B, got '5..1'"},
        {{"--batch", "2", "--seeds", "1-2"}, "--seeds needs A..B, whole numbers with A <= B, got '1-2'"},
        {{"--batch", "2", "--seeds", "1..3"}, "--seeds 1..3 does not hold the 2 seeds --batch asks for"},
        {{"--seeds", "1..3"}, "--seeds needs --batch N"},
        {{"--plot", "p.png"}, "--plot needs --batch N"},
        {{"--loadout", "A,B"}, "--loadout takes one name without --batch, got 2"},
        {{"--loadout", "A,,B"}, "--loadout needs names separated by single commas, got 'A,,B'"},
        {{"--batch", "2", "--seed", "3"},
         "--seed cannot be given with --batch: every batch run is headless and the batch writes its own "
         "files"},
        {{"--batch", "2", "--summary", "s.json"},
         "--summary cannot be given with --batch: every batch run is headless and the batch writes its own "
         "files"},
        {{"--loadout", "A", "--record", "r.jsonl"},
         "--loadout cannot be recorded: a replay could not give it back"},
        {{"--content", ""}, "--content needs a non-empty value"},
    };
    for (const auto& [args, message] : refused)
        EXPECT_EQ(ParseRunOptions(args).error, message) << args.back();
}

// Values that lie exactly on a limit are accepted, the counterpart to the rows just outside it in
// the refusal test.
TEST(RunOptions, NumbersAtTheEdgesOfTheirRanges) {
    // Low ends: frame time 0.001, screenshot time 0, seed 0 and width 16. High ends: duration
    // 86400, height 16384 and health 1e9. A screenshot at 0 is valid although a duration of 0 is
    // not.
    const auto r = ParseRunOptions({"--frame-time", "0.001", "--duration", "86400", "--screenshot", "a.png",
                                    "--screenshot-at", "0", "--seed", "0", "--size", "16x16384",
                                    "--player-health", "1e9"});
    ASSERT_EQ(r.error, "");
    EXPECT_FLOAT_EQ(*r.options.frameTime, 0.001f);
    EXPECT_FLOAT_EQ(*r.options.duration, 86400);
    EXPECT_EQ(*r.options.seed, 0u);
    EXPECT_EQ(r.options.width, 16);
    EXPECT_EQ(r.options.height, 16384);
    // An exponent is allowed in numbers of seconds: 2.5e-1 is 0.25, the upper end of the frame
    // time.
    EXPECT_FLOAT_EQ(*ParseRunOptions({"--frame-time", "2.5e-1"}).options.frameTime, 0.25f);
    // A trailing point is accepted after a digit, whereas "." alone and the unfinished "1e" are
    // refused above.
    EXPECT_FLOAT_EQ(*ParseRunOptions({"--duration", "5."}).options.duration, 5);
    // With --replay, flags that say where results go or whether to show a window are still
    // allowed; those that would change the played run, such as --seed or --duration, are refused.
    // A replay may itself be recorded, here into a second file.
    const auto replay = ParseRunOptions(
        {"--replay", "r.jsonl", "--headless", "--record", "again.jsonl", "--summary", "s.json", "--quiet"});
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.options.replayPath, "r.jsonl");
    EXPECT_EQ(replay.options.recordPath, "again.jsonl");
}

}  // namespace
}  // namespace rt
