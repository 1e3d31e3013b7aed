// A recorded run (--record, --replay): everything the program needs to play the same run again, with
// the same figures. The file is JSON Lines:
//   line 1, the header: {"replay":"arena-input","version":1,"program":NAME,"seed":N,"scene":NAME,
//     "width":W,"height":H,"player_health":HP, "give":[ITEM,...] and "max_enemies":N
//     (only when given),
//     "store":{KEY:TEXT,...}} and, for
//     people reading it, "mode", "frame_time", "duration" and "autopilot" as the run was started.
//     "store" holds the preference store's entries when the run began (the player's record: what
//     the run starts from); "width" and "height" the screen size the game was laid out for.
//   then one line per engine frame, in order: [DT, EVENT, ...], the frame's length in seconds and
//     the input the frame received before it began, each event an array:
//       ["key_down",KEY] ["key_up",KEY]  (key names as in content, "W", "GamepadA")
//       ["axis",AXIS,VALUE]  (gamepad axes "LeftX" "LeftY" "RightX" "RightY" "LeftTrigger"
//                             "RightTrigger")
//       ["mouse_to",X,Y] ["mouse_by",DX,DY] ["mouse_down",B] ["mouse_up",B] ["wheel",NOTCHES]
//       ["touch_down",FINGER,X,Y] ["touch_move",FINGER,X,Y] ["touch_up",FINGER,X,Y]
//       ["touch_cancel",FINGER] ["release_all"]
//       ["screen",W,H]  (the screen's size changed before this frame, e.g. a resized window)
//   the last line: {"end":FRAMES}, the number of frame lines; a file without it is truncated.
// Numbers are written as the doubles of the floats the game used, so they read back bit for bit.
//
// Parse refuses anything else with one message naming the line and what is wrong: not this kind
// of file, another version or program, a header field missing or out of range, an unknown event, an
// event with the wrong values, a frame time outside 0..0.25 s, a missing or wrong end line.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace rt {

struct ReplayFrame {
    float dt = 0;
    std::optional<std::pair<int, int>> screen;  // the screen's new size, when it changed
    std::vector<eng::InputEvent> events;
};

class ReplayFile {
public:
    static constexpr int kVersion = 1;

    std::string program;
    uint64_t seed = 0;
    std::string scene;  // empty: the program's own start scene
    int width = 1280;
    int height = 720;
    std::optional<float> playerHealth;
    std::vector<std::string> give;  // --give's items, in order
    std::optional<int> maxEnemies;  // --max-enemies
    // As the run was started; the frames decide the replay.
    std::string mode;
    std::optional<float> frameTime;
    std::optional<float> duration;
    bool autopilot = false;
    std::map<std::string, std::string, std::less<>> store;
    std::vector<ReplayFrame> frames;

    // The game time the frames cover.
    double Seconds() const;

    // The header line, with its newline.
    std::string HeaderText() const;
    // One frame's line, with its newline.
    static std::string FrameText(const ReplayFrame& frame);
    // The end line for `frames` frame lines, with its newline.
    static std::string EndText(size_t frames);

    // Reads a whole file; false with `error` naming the line and the fault.
    bool Parse(std::string_view text, std::string& error);
    bool Read(const std::string& path, std::string& error);
};

}  // namespace rt
