// Text helpers: invariant case folding, matching, splitting, number formatting and parsing.
// Text is UTF-8 throughout. Number formatting uses one process-wide decimal separator, "." unless
// the program sets another (the desktop build keeps ".").
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Lower case for ASCII and the Cyrillic alphabet (UTF-8); other characters are kept.
std::string ToLowerInvariant(std::string_view s);

inline bool Contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}
inline bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
inline bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}

// Splits on a separator; empty parts are kept ("a//b" gives "a", "", "b").
std::vector<std::string> Split(std::string_view s, char separator);
std::string_view Trim(std::string_view s);

// printf-style formatting into a string.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// The decimal separator used by FormatFixed.
void SetDecimalSeparator(char c);
char DecimalSeparator();
// Fixed decimals: FormatFixed(2.5f, 2) == "2.50".
std::string FormatFixed(double value, int decimals);
// Integer zero-padded to at least `width` digits: PadInt(7, 2) == "07".
std::string PadInt(long long value, int width);

// Whole-text parsing; leading and trailing spaces are allowed, anything else fails.
bool TryParseInt(std::string_view s, int& out);
bool TryParseFloat(std::string_view s, float& out);
// "true" / "false" in any letter case.
bool TryParseBool(std::string_view s, bool& out);

}  // namespace eng
