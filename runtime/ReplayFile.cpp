/*
 * Turns recorded input into text with one JSON value per line, and reads it back: a header object,
 * an array for each frame, then an end object holding the frame count. HeaderText, FrameText and
 * EndText each return one finished line, and Parse accepts them only in that order. Read loads a
 * file and hands its text to Parse, which checks the header and end line and gives frame lines to
 * Reader. The event and axis name tables serve both directions, so writer and reader must change
 * together.
 */
#include "runtime/ReplayFile.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/KeyCode.h"
#include "runtime/RunOptions.h"

namespace rt {
namespace {

using Json = nlohmann::json;
using Kind = eng::InputEvent::Kind;

// Value of the header's "replay" field, tested before the version so that unrelated JSON is
// refused as no replay file at all.
constexpr const char* kMagic = "arena-input";

struct EventName {
    Kind kind;
    const char* name;
};
// These names are part of the file format: renaming one makes existing files fail with "unknown
// event". A kind without an entry is written with an empty name, which the reader refuses.
// "screen" is absent because it has no Kind; FrameText and Reader::Event handle it themselves.
constexpr std::array<EventName, 13> kEventNames = {{
    {Kind::KeyDown, "key_down"},
    {Kind::KeyUp, "key_up"},
    {Kind::GamepadAxis, "axis"},
    {Kind::MouseMoveTo, "mouse_to"},
    {Kind::MouseMoveBy, "mouse_by"},
    {Kind::MouseButtonDown, "mouse_down"},
    {Kind::MouseButtonUp, "mouse_up"},
    {Kind::MouseWheel, "wheel"},
    {Kind::TouchDown, "touch_down"},
    {Kind::TouchMove, "touch_move"},
    {Kind::TouchUp, "touch_up"},
    {Kind::TouchCancel, "touch_cancel"},
    {Kind::ReleaseAll, "release_all"},
}};

// Indexed by the numeric value of GamepadAxis, so the order must follow the enum. If Count grows
// without a new name here, the last entries become null pointers.
constexpr std::array<const char*, static_cast<size_t>(eng::GamepadAxis::Count)> kAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

const char* NameOf(Kind kind) {
    for (const EventName& e : kEventNames)
        if (e.kind == kind) return e.name;
    return "";
}

// A float as the double it widens to: that double's shortest text reads back as the same float.
Json Number(float v) {
    // For example, 0.1f is written as 0.10000000149011612.
    return static_cast<double>(v);
}

// Builds [NAME, values...], for example ["mouse_to",320.0,240.0]. The order and number of values
// must match what Reader::Event expects for the same kind. The axis name is looked up without a
// bounds check, so an event has to pass Recordable first.
Json EventJson(const eng::InputEvent& e) {
    Json out = Json::array({NameOf(e.kind)});
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            out.push_back(std::string(eng::KeyCodeName(static_cast<eng::KeyCode>(e.code))));
            break;
        case Kind::GamepadAxis:
            out.push_back(kAxisNames[static_cast<size_t>(e.code)]);
            out.push_back(Number(e.value));
            break;
        case Kind::MouseMoveTo:
        case Kind::MouseMoveBy:
            out.push_back(Number(e.position.x));
            out.push_back(Number(e.position.y));
            break;
        case Kind::MouseButtonDown:
        case Kind::MouseButtonUp:
        case Kind::TouchCancel:
            out.push_back(e.code);
            break;
        case Kind::MouseWheel:
            out.push_back(Number(e.value));
            break;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp:
            out.push_back(e.code);
            out.push_back(Number(e.position.x));
            out.push_back(Number(e.position.y));
            break;
        case Kind::ReleaseAll:
            break;
    }
    return out;
}

// Events the input would ignore (a key outside the table, an axis it does not have) are left out.
bool Recordable(const eng::InputEvent& e) {
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return !eng::KeyCodeName(static_cast<eng::KeyCode>(e.code)).empty();
        case Kind::GamepadAxis:
            // The range test protects the table lookup in EventJson. NaN is kept out because JSON
            // has no such number: it would be written as null, which the reader refuses.
            return e.code >= 0 && static_cast<size_t>(e.code) < kAxisNames.size() && !std::isnan(e.value);
        default:
            return true;
    }
}

// Reading: each check fills `why` and returns false.
struct Reader {
    // Holds the latest failure and is not cleared by a check that succeeds, so it stays empty
    // until the first failure.
    std::string why;

    // Returns false in every case, so a check can report and leave in one statement.
    bool Fail(std::string message) {
        why = std::move(message);
        return false;
    }

    // Both limits are inclusive and are tested on the double, before it is narrowed to float.
    // `out` is left alone on failure. A JSON whole number such as 2 is accepted too.
    bool Float(const Json& j, const char* what, float& out, double low, double high) {
        if (!j.is_number()) return Fail(std::string(what) + " is not a number");
        const double v = j.get<double>();
        if (!std::isfinite(v) || v < low || v > high)
            return Fail(std::string(what) + " is out of range (" + j.dump() + ")");
        out = static_cast<float>(v);
        return true;
    }

    bool Int(const Json& j, const char* what, int& out, int low, int high) {
        // A number written with a fraction is refused even if it is whole: 5 passes, 5.0 does not.
        if (!j.is_number_integer()) return Fail(std::string(what) + " is not a whole number");
        // Unsigned above the range of int64 never fits an int.
        const bool fits = !(j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) &&
                          j.get<int64_t>() >= low && j.get<int64_t>() <= high;
        if (!fits) return Fail(std::string(what) + " is out of range (" + j.dump() + ")");
        out = j.get<int>();
        return true;
    }

    // Reads one event into `e`, except for "screen", which goes to `screen` and leaves `e`
    // untouched.
    bool Event(const Json& j, eng::InputEvent& e, std::optional<std::pair<int, int>>& screen) {
        if (!j.is_array() || j.empty() || !j[0].is_string()) return Fail("an event is not [NAME, ...]");
        const std::string name = j[0].get<std::string>();
        // Has to run before any j[1], j[2] or j[3], since indexing a const array past its end is
        // undefined. The name itself takes one place, so three values mean a size of 4.
        auto needs = [&](size_t values) {
            if (j.size() == values + 1) return true;
            return Fail("event '" + name + "' needs " + std::to_string(values) + " value" +
                        (values == 1 ? "" : "s") + ", has " + std::to_string(j.size() - 1));
        };
        constexpr double kFar = 1e9;  // positions and movements, pixels
        // A second screen entry in the same frame replaces the first.
        if (name == "screen") {
            int w = 0, h = 0;
            if (!needs(2) || !Int(j[1], "the screen width", w, 1, kMaxSize) ||
                !Int(j[2], "the screen height", h, 1, kMaxSize))
                return false;
            screen = std::pair{w, h};
            return true;
        }
        const EventName* known = nullptr;
        for (const EventName& n : kEventNames)
            if (name == n.name) known = &n;
        if (known == nullptr) return Fail("unknown event '" + name + "'");
        // Resets the fields that this kind does not set.
        e = {};
        e.kind = known->kind;
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp: {
                if (!needs(1)) return false;
                // A value that is not text becomes None, so it ends in the same message as an
                // unknown key name.
                const eng::KeyCode key =
                    j[1].is_string() ? eng::ParseKeyCode(j[1].get<std::string>()) : eng::KeyCode::None;
                if (key == eng::KeyCode::None)
                    return Fail("event '" + name + "' names no key (" + j[1].dump() + ")");
                e.code = static_cast<int>(key);
                return true;
            }
            case Kind::GamepadAxis: {
                if (!needs(2)) return false;
                // Stays -1 when no name matches; otherwise the table index is the axis code, the
                // reverse of the lookup in EventJson.
                e.code = -1;
                for (size_t i = 0; i < kAxisNames.size(); ++i)
                    if (j[1].is_string() && j[1].get<std::string>() == kAxisNames[i])
                        e.code = static_cast<int>(i);
                if (e.code < 0) return Fail("event 'axis' names no gamepad axis (" + j[1].dump() + ")");
                return Float(j[2], "the axis value", e.value, -kFar, kFar);
            }
            case Kind::MouseMoveTo:
            case Kind::MouseMoveBy:
                return needs(2) && Float(j[1], "x", e.position.x, -kFar, kFar) &&
                       Float(j[2], "y", e.position.y, -kFar, kFar);
            case Kind::MouseButtonDown:
            case Kind::MouseButtonUp:
                return needs(1) && Int(j[1], "the mouse button", e.code, 0, 255);
            case Kind::TouchCancel:
                // Finger ids are not limited to a range, so negative ones are accepted as well.
                return needs(1) && Int(j[1], "the finger", e.code, std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max());
            case Kind::MouseWheel:
                return needs(1) && Float(j[1], "the wheel notches", e.value, -kFar, kFar);
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp:
                return needs(3) &&
                       Int(j[1], "the finger", e.code, std::numeric_limits<int>::min(),
                           std::numeric_limits<int>::max()) &&
                       Float(j[2], "x", e.position.x, -kFar, kFar) &&
                       Float(j[3], "y", e.position.y, -kFar, kFar);
            case Kind::ReleaseAll:
                return needs(0);
        }
        // The switch has no default, so a kind that is in the name table but has no case above
        // ends here.
        return Fail("unknown event '" + name + "'");
    }

    // Element 0 is the frame time and the events follow, so the event number in a message is also
    // the index in the array and counts from 1.
    bool Frame(const Json& j, ReplayFrame& frame) {
        if (!j.is_array() || j.empty()) return Fail("a frame line is not [FRAME_TIME, EVENT, ...]");
        if (!Float(j[0], "the frame time", frame.dt, 0, kMaxFrameTime)) return false;
        frame.events.reserve(j.size() - 1);
        for (size_t i = 1; i < j.size(); ++i) {
            eng::InputEvent e;
            if (!Event(j[i], e, frame.screen)) return Fail("event " + std::to_string(i) + ": " + why);
            // A screen entry is already stored in frame.screen; pushing `e` for it would add an
            // empty input event.
            if (j[i][0] != "screen") frame.events.push_back(e);
        }
        return true;
    }
};

}  // namespace

double ReplayFile::Seconds() const {
    // Added up in double, because a float sum would drift over the many small frame times of a
    // long recording.
    double sum = 0;
    for (const ReplayFrame& f : frames) sum += f.dt;
    return sum;
}

std::string ReplayFile::HeaderText() const {
    // The ordered type keeps fields in the order they are added, where plain Json would sort them
    // by name.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["replay"] = kMagic;
    j["version"] = kVersion;
    j["program"] = program;
    j["seed"] = seed;
    j["scene"] = scene;
    j["width"] = width;
    j["height"] = height;
    // Optional settings are written only when they hold a value, so a missing field is distinct
    // from one set to zero.
    if (playerHealth) j["player_health"] = Number(*playerHealth);
    if (!give.empty()) j["give"] = give;
    if (maxEnemies) j["max_enemies"] = *maxEnemies;
    j["mode"] = mode;
    if (frameTime) j["frame_time"] = Number(*frameTime);
    if (duration) j["duration"] = Number(*duration);
    j["autopilot"] = autopilot;
    // Written even when empty, because Parse insists on the field.
    j["store"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : store) j["store"][key] = value;
    // The indent of -1 keeps the header on one line, and line breaks inside strings are escaped,
    // so Parse can split at newlines. Bytes that are not valid UTF-8 are replaced; the default
    // handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Puts the screen size before the events, for example [0.5,["screen",1280,720],["wheel",1.0]]. A
// frame without either is still written, as [0.5], because its time and its place in the count
// matter.
std::string ReplayFile::FrameText(const ReplayFrame& frame) {
    Json j = Json::array({Number(frame.dt)});
    if (frame.screen) j.push_back(Json::array({"screen", frame.screen->first, frame.screen->second}));
    for (const eng::InputEvent& e : frame.events)
        if (Recordable(e)) j.push_back(EventJson(e));
    return j.dump() + "\n";
}

// Three frames give {"end":3}. The number must count frame lines only, without the header, since
// Parse compares it with the frames it has read.
std::string ReplayFile::EndText(size_t frames) {
    return Json{{"end", frames}}.dump() + "\n";
}

// Goes through the text line by line and stops at the first error. Members are filled along the
// way, so after a false return they can hold part of the file.
bool ReplayFile::Parse(std::string_view text, std::string& error) {
    Reader r;
    frames.clear();
    store.clear();
    size_t line = 0;
    size_t at = 0;
    bool ended = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    };
    while (at < text.size()) {
        // The last line may lack its newline: "a\nb" and "a\nb\n" are both two lines. An empty
        // line in between is not skipped; it fails as invalid JSON.
        const size_t eol = text.find('\n', at);
        const std::string_view raw =
            text.substr(at, eol == std::string_view::npos ? std::string_view::npos : eol - at);
        at = eol == std::string_view::npos ? text.size() : eol + 1;
        ++line;
        // Applies to an empty line too; only the end line's own newline may follow it.
        if (ended) return fail("text after the end line");
        // With exceptions off, bad text yields a discarded value, tested next.
        const Json j = Json::parse(raw.begin(), raw.end(), nullptr, /*allow_exceptions=*/false);
        if (j.is_discarded()) return fail(line == 1 ? "not a replay file (not JSON)" : "not valid JSON");
        if (line == 1) {
            // The object test comes first because value() throws on any other JSON type.
            if (!j.is_object() || j.value("replay", "") != kMagic) return fail("not a replay file");
            if (!j.contains("version") || !j["version"].is_number_integer())
                return fail("the header has no format version");
            // Tested before the other fields, so a file in another format gets this message and
            // not one about a missing field. Only the exact version is accepted.
            if (j["version"] != kVersion)
                return fail("format version " + j["version"].dump() + ", this program reads version " +
                            std::to_string(kVersion));
            // The reads below use j[...] on a const object, which is undefined for a missing key,
            // so presence is settled here.
            for (const char* field : {"program", "seed", "scene", "width", "height", "store"})
                if (!j.contains(field)) return fail(std::string("the header has no '") + field + "'");
            if (!j["program"].is_string() || !j["scene"].is_string())
                return fail("the header's 'program' and 'scene' must be text");
            program = j["program"].get<std::string>();
            scene = j["scene"].get<std::string>();
            // The parser stores whole numbers from 0 to 2^64-1 as unsigned; -1, 1.5 and anything
            // larger get another type and fail.
            if (!j["seed"].is_number_unsigned())
                return fail("the seed is not a whole number from 0 to 2^64-1");
            seed = j["seed"].get<uint64_t>();
            if (!r.Int(j["width"], "the width", width, kMinSize, kMaxSize) ||
                !r.Int(j["height"], "the height", height, kMinSize, kMaxSize))
                return fail(r.why);
            if (j.contains("player_health")) {
                float hp = 0;
                // Float's lower limit includes 0, so 0 is caught by the second test. `why` is then
                // still empty and the fixed text is used, while -1 is reported with Float's own
                // message.
                if (!r.Float(j["player_health"], "the player health", hp, 0, kMaxPlayerHealth) || !(hp > 0))
                    return fail(r.why.empty() ? "the player health is not above 0" : r.why);
                playerHealth = hp;
            }
            if (j.contains("give")) {
                const Json& items = j["give"];
                if (!items.is_array()) return fail("the header's 'give' is not a list of item names");
                for (const Json& item : items) {
                    if (!item.is_string() || item.get<std::string>().empty())
                        return fail("the header's 'give' is not a list of item names");
                    give.push_back(item.get<std::string>());
                }
            }
            if (j.contains("max_enemies")) {
                const Json& n = j["max_enemies"];
                // Compared as 64-bit values, so a large number is refused before it is narrowed to
                // int.
                if (!n.is_number_integer() || n.get<int64_t>() < 1 || n.get<int64_t>() > kMaxLiveEnemyBudget)
                    return fail("the live-enemy budget 'max_enemies' is not a whole number from 1 to 20000");
                maxEnemies = n.get<int>();
            }
            // Both fields may be missing, which gives an empty mode and no autopilot.
            mode = j.value("mode", "");
            autopilot = j.value("autopilot", false);
            if (j.contains("frame_time") && j["frame_time"].is_number())
                frameTime = j["frame_time"].get<float>();
            if (j.contains("duration") && j["duration"].is_number()) duration = j["duration"].get<float>();
            if (!j["store"].is_object()) return fail("the header's 'store' is not an object");
            for (auto it = j["store"].begin(); it != j["store"].end(); ++it) {
                if (!it.value().is_string()) return fail("the stored entry '" + it.key() + "' is not text");
                store.emplace(it.key(), it.value().get<std::string>());
            }
            continue;
        }
        // After the header, an object can only be the end line; anything else goes to
        // Reader::Frame, which accepts arrays only.
        if (j.is_object()) {
            if (!j.contains("end") || !j["end"].is_number_unsigned())
                return fail("not a frame line nor the end line");
            // Detects whole frame lines that were lost or added, which would still be valid JSON.
            if (j["end"].get<uint64_t>() != frames.size())
                return fail("the end line counts " + j["end"].dump() + " frames, the file has " +
                            std::to_string(frames.size()));
            // The loop carries on so that any text after this line is noticed.
            ended = true;
            continue;
        }
        ReplayFrame frame;
        if (!r.Frame(j, frame)) return fail("frame " + std::to_string(frames.size() + 1) + ": " + r.why);
        frames.push_back(std::move(frame));
    }
    // Empty text never enters the loop, so there is no line number to report.
    if (line == 0) {
        error = "the file is empty";
        return false;
    }
    // A file cut between two lines holds only valid lines; the absent end line is what shows the
    // cut.
    if (!ended) {
        error = "the file is truncated: it stops after " + std::to_string(frames.size()) +
                " frames without its end line";
        return false;
    }
    return true;
}

bool ReplayFile::Read(const std::string& path, std::string& error) {
    std::error_code ec;
    // Tested separately because on Linux a directory can be opened as a stream and fails only when
    // read. The error_code form does not throw; a path it cannot examine goes on to the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        error = "is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file sets the fail state on `text`, not on `in`, so it passes here and gets its
    // message from Parse.
    if (in.bad()) {
        error = "cannot be read";
        return false;
    }
    return Parse(text.str(), error);
}

}  // namespace rt
