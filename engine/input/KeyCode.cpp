/*
 * Turns key names into key codes and back through two tables, each built once on first use and
 * constant afterwards. The name table follows the order of the enumeration, and the reverse map is
 * derived from it, with lower-case keys and a few aliases added. A code added to the enumeration
 * therefore needs its name at the same position in the name table, or the names after it shift to
 * wrong codes.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>
#include <unordered_map>

namespace eng {
namespace {

// Canonical names, indexed by code; filled in the order of the enumeration.
const std::array<std::string, kKeyCodeCount>& Names() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n{};
        // Starts at 1 so that slot 0, KeyCode::None, keeps an empty name. The letters then take 1
        // to 26, and Alpha0 lands on 27 as in the enumeration.
        int i = 1;
        for (char c = 'A'; c <= 'Z'; ++c) n[i++] = std::string(1, c);
        for (char c = '0'; c <= '9'; ++c) n[i++] = std::string("Alpha") + c;
        for (char c = '0'; c <= '9'; ++c) n[i++] = std::string("Keypad") + c;
        for (const char* s :
             {"Space",    "Return",      "Tab",          "Backspace",   "Escape",       "Delete",  "Insert",
              "UpArrow",  "DownArrow",   "LeftArrow",    "RightArrow",  "Home",         "End",     "PageUp",
              "PageDown", "LeftShift",   "RightShift",   "LeftControl", "RightControl", "LeftAlt", "RightAlt",
              "Comma",    "Period",      "Slash",        "Backslash",   "Semicolon",    "Quote",   "Minus",
              "Equals",   "LeftBracket", "RightBracket", "BackQuote"})
            n[i++] = s;
        for (int f = 1; f <= 12; ++f) {
            std::string name(1, 'F');
            name += std::to_string(f);
            n[i++] = std::move(name);
        }
        for (const char* s :
             {"GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadBack", "GamepadGuide", "GamepadStart",
              "GamepadLeftStick", "GamepadRightStick", "GamepadLeftShoulder", "GamepadRightShoulder",
              "GamepadDPadUp", "GamepadDPadDown", "GamepadDPadLeft", "GamepadDPadRight"})
            n[i++] = s;
        for (const char* s : {"Mouse0", "Mouse1", "Mouse2"}) n[i++] = s;
        return n;
    }();
    return names;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // Changes only ASCII letters, so the result does not depend on the locale and other bytes pass
    // unchanged.
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const std::unordered_map<std::string, KeyCode>& Lookup() {
    static const std::unordered_map<std::string, KeyCode> table = [] {
        std::unordered_map<std::string, KeyCode> t;
        const auto& names = Names();
        for (int i = 1; i < kKeyCodeCount; ++i) t.emplace(Lower(names[i]), static_cast<KeyCode>(i));
        for (int d = 0; d <= 9; ++d)
            t.emplace(std::to_string(d), static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + d));
        // Aliases skip Lower(), so they must be written in lower case here to be found. They only
        // add keys: KeyCodeName still gives "Return" for a code parsed from "Enter".
        t.emplace("enter", KeyCode::Return);
        for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
            t.emplace("joystickbutton" + std::to_string(b), GamepadButtonKey(static_cast<GamepadButton>(b)));
        return t;
    }();
    return table;
}

}  // namespace

KeyCode ParseKeyCode(std::string_view name) {
    if (name.empty()) return KeyCode::None;
    const auto& t = Lookup();
    auto it = t.find(Lower(name));
    return it == t.end() ? KeyCode::None : it->second;
}

std::string_view KeyCodeName(KeyCode code) {
    int i = static_cast<int>(code);
    // None and values past the table give an empty view. Other views point into the static table,
    // so callers may keep them without copying.
    if (i <= 0 || i >= kKeyCodeCount) return {};
    return Names()[i];
}

}  // namespace eng
