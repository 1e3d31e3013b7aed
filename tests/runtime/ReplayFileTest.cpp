// Replay files: what is written reads back bit for bit, and a damaged file is refused with the line
// and the fault named.
#include "runtime/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/input/KeyCode.h"

namespace rt {
namespace {

using Kind = eng::InputEvent::Kind;

std::string Header(const std::string& extra = "") {
    return R"({"replay":"arena-input","version":1,"program":"stickman-arena","seed":7,"scene":"",)"
           R"("width":1280,"height":720,"store":{})" +
           extra + "}\n";
}

// Compares floats by their bit pattern: == would take 0 and -0 for equal and would never match a
// NaN.
uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Fills a header and three frames, writes them as text in file order, parses that text into a
// second object and compares field by field.
TEST(ReplayFile, WhatIsWrittenReadsBackBitForBit) {
    ReplayFile out;
    out.program = "stickman-arena";
    // This is 2^64-1. A double holds whole numbers exactly only up to 2^53 and would round it, so
    // the seed has to be carried as an integer.
    out.seed = 18446744073709551615ull;
    out.scene = "Arena";
    out.width = 2400;
    out.height = 1080;
    out.playerHealth = 0.1f;
    out.maxEnemies = 5000;
    // The quote and the line break need escaping: a raw line break would split the header, which
    // must stay on one line.
    out.store = {{"PlayerData", R"({"coins":3})"}, {"quote\"key", "line\nbreak"}};
    // The next float above 1/3 differs from it in the last bit only, so writing too few digits
    // would lose it.
    const float awkward = std::nextafter(1.0f / 3.0f, 1.0f);  // no short decimal
    std::vector<ReplayFrame> frames(3);
    frames[0].dt = 1.0f / 60.0f;
    // Each event sets only what its kind uses. The comparison below covers position and value for
    // all of them, so the unused fields have to come back with their defaults.
    frames[0].events = {{Kind::TouchDown, 7, {awkward, 1e-7f}},
                        {Kind::KeyDown, static_cast<int>(eng::KeyCode::GamepadA)},
                        {Kind::GamepadAxis, static_cast<int>(eng::GamepadAxis::RightTrigger), {}, -awkward},
                        {Kind::MouseWheel, 0, {}, 3},
                        {Kind::MouseMoveBy, 0, {-0.5f, 2}},
                        {Kind::MouseButtonUp, 2}};
    frames[1].dt = 0.0173f;
    // Only this frame changes the screen size; the other two leave it unset and must read back
    // unset, not as some size.
    frames[1].screen = std::pair{800, 600};
    // A frame time of 0 is valid, and so is the negative finger number in the events below.
    frames[2].dt = 0;
    frames[2].events = {
        {Kind::TouchCancel, -3}, {Kind::ReleaseAll}, {Kind::KeyUp, static_cast<int>(eng::KeyCode::W)}};
    std::string text = out.HeaderText();
    for (const ReplayFrame& f : frames) text += ReplayFile::FrameText(f);
    // The end line carries the frame count, by which the parser can tell a complete file from one
    // cut short.
    text += ReplayFile::EndText(frames.size());

    ReplayFile in;
    std::string error;
    ASSERT_TRUE(in.Parse(text, error)) << error;
    EXPECT_EQ(in.program, out.program);
    EXPECT_EQ(in.seed, out.seed);
    EXPECT_EQ(in.scene, "Arena");
    EXPECT_EQ(in.width, 2400);
    EXPECT_EQ(in.height, 1080);
    EXPECT_EQ(Bits(*in.playerHealth), Bits(0.1f));
    EXPECT_EQ(in.maxEnemies, 5000);
    EXPECT_EQ(in.store, out.store);
    // An ASSERT, because the loop indexes the parsed frames by the written count and would run
    // past the end if some were lost.
    ASSERT_EQ(in.frames.size(), 3u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(Bits(in.frames[i].dt), Bits(frames[i].dt)) << i;
        EXPECT_EQ(in.frames[i].screen, frames[i].screen) << i;
        ASSERT_EQ(in.frames[i].events.size(), frames[i].events.size()) << i;
        for (size_t k = 0; k < frames[i].events.size(); ++k) {
            const eng::InputEvent &a = in.frames[i].events[k], &b = frames[i].events[k];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.code, b.code);
            EXPECT_EQ(Bits(a.position.x), Bits(b.position.x));
            EXPECT_EQ(Bits(a.position.y), Bits(b.position.y));
            EXPECT_EQ(Bits(a.value), Bits(b.value));
        }
    }
    // The length is the sum of the frame times: 0.016667 + 0.0173 + 0, about 0.033967 seconds.
    EXPECT_NEAR(in.Seconds(), 1.0 / 60 + 0.0173, 1e-6);
}

TEST(ReplayFile, ADamagedFileIsRefusedWithTheLineAndTheFault) {
    const std::string frame = "[0.016,[\"touch_down\",7,1.5,2]]\n";
    // Pairs of file text and the exact message. Offsets found in a plain Header() also fit one
    // with extra fields, since those come last. The row for seed -1 first cuts out the nine
    // characters of the old seed so the key stands only once. substr(0, 12) stops inside the event
    // name. 1e39 is a valid number but above the largest float, about 3.4e38, and
    // 18446744073709551615 enemies must be refused, not wrapped into a small int. Frames and
    // events are counted from 1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "the file is empty"},
        {"hello\n", "line 1: not a replay file (not JSON)"},
        {"{\"replay\":\"other\"}\n", "line 1: not a replay file"},
        {R"({"replay":"arena-input","version":2})"
         "\n",
         "line 1: format version 2, this program reads version 1"},
        {R"({"replay":"arena-input","version":1,"program":"p"})"
         "\n",
         "line 1: the header has no 'seed'"},
        {Header(R"(,"seed":-1)").replace(Header().find("\"seed\":7,"), 9, ""),
         "line 1: the seed is not a whole number from 0 to 2^64-1"},
        {Header().replace(Header().find("1280"), 4, "10"), "line 1: the width is out of range (10)"},
        {Header(R"(,"player_health":0)"), "line 1: the player health is not above 0"},
        {Header(R"(,"max_enemies":0)"),
         "line 1: the live-enemy budget 'max_enemies' is not a whole number from 1 to 20000"},
        {Header(R"(,"max_enemies":2.5)"),
         "line 1: the live-enemy budget 'max_enemies' is not a whole number from 1 to 20000"},
        {Header(R"(,"max_enemies":18446744073709551615)"),
         "line 1: the live-enemy budget 'max_enemies' is not a whole number from 1 to 20000"},
        {Header().replace(Header().find("{}"), 2, R"({"k":1})"), "line 1: the stored entry 'k' is not text"},
        // Cut short: no end line, or the end line counts other frames.
        {Header() + frame + frame, "the file is truncated: it stops after 2 frames without its end line"},
        {Header() + frame + frame.substr(0, 12), "line 3: not valid JSON"},
        {Header() + frame + "{\"end\":2}\n", "line 3: the end line counts 2 frames, the file has 1"},
        {Header() + "{\"end\":0}\n" + frame, "line 3: text after the end line"},
        {Header() + "{\"begin\":0}\n", "line 2: not a frame line nor the end line"},
        // Frames and events that the game could never have received.
        {Header() + "[]\n", "line 2: frame 1: a frame line is not [FRAME_TIME, EVENT, ...]"},
        {Header() + "[0.5]\n", "line 2: frame 1: the frame time is out of range (0.5)"},
        {Header() + "[-0.01]\n", "line 2: frame 1: the frame time is out of range (-0.01)"},
        {Header() + "[\"0.1\"]\n", "line 2: frame 1: the frame time is not a number"},
        {Header() + "[0.01,[\"jump\"]]\n", "line 2: frame 1: event 1: unknown event 'jump'"},
        {Header() + "[0.01,\"touch_down\"]\n", "line 2: frame 1: event 1: an event is not [NAME, ...]"},
        {Header() + "[0.01,[\"touch_down\",7,1]]\n",
         "line 2: frame 1: event 1: event 'touch_down' needs 3 values, has 2"},
        {Header() + "[0.01,[\"touch_move\",1.5,1,1]]\n",
         "line 2: frame 1: event 1: the finger is not a whole number"},
        {Header() + "[0.01,[\"touch_move\",1,1e39,1]]\n",
         "line 2: frame 1: event 1: x is out of range (1e+39)"},
        {Header() + "[0.01,[\"release_all\"],[\"key_down\",\"Hyper\"]]\n",
         "line 2: frame 1: event 2: event 'key_down' names no key (\"Hyper\")"},
        {Header() + "[0.01,[\"axis\",\"Twist\",0.5]]\n",
         "line 2: frame 1: event 1: event 'axis' names no gamepad axis (\"Twist\")"},
        {Header() + "[0.01,[\"mouse_down\",-1]]\n",
         "line 2: frame 1: event 1: the mouse button is out of range (-1)"},
        {Header() + "[0.01,[\"screen\",0,720]]\n",
         "line 2: frame 1: event 1: the screen width is out of range (0)"},
    };
    for (const auto& [text, message] : cases) {
        // A new object and a new message for each row, so nothing left from one refusal can
        // satisfy the next.
        ReplayFile file;
        std::string error;
        EXPECT_FALSE(file.Parse(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}

}  // namespace
}  // namespace rt
