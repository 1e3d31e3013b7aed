/*
 * Text helpers for lower-casing, splitting, trimming, formatting and parsing. Format hands its
 * arguments to FormatV, while FormatFixed builds its text with to_chars and swaps in the
 * configured decimal separator last. The number parsers share one preparation step, then demand
 * that from_chars consume the whole text. The TryParse functions write their output only on
 * success, so a caller's preset default survives a failure.
 */
#include "engine/core/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace eng {

// Works on UTF-8 bytes without any locale: ASCII letters and the Cyrillic capitals U+0400 to
// U+042F change, and other bytes are copied as they are. The byte length stays the same.
std::string ToLowerInvariant(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c + 32));
        } else if ((c == 0xD0 || c == 0xD1) && i + 1 < s.size() &&
                   (static_cast<unsigned char>(s[i + 1]) & 0xC0u) == 0x80u) {
            // Joins the two bytes into a code point. For Я, D0 AF gives 0x42F, which becomes 0x44F
            // and is written back as D1 8F, so the lead byte can change too.
            unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            // А..Я -> а..я, and Ѐ..Џ (Ё among them) -> ѐ..џ.
            if (cp >= 0x410 && cp <= 0x42F)
                cp += 0x20;
            else if (cp >= 0x400 && cp <= 0x40F)
                cp += 0x50;
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
            ++i;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Gives one part more than there are separators and keeps empty ones: "a,,b" yields "a", "" and
// "b", and an empty input yields one empty string.
std::vector<std::string> Split(std::string_view s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(separator, start);
        if (p == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\n' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\n' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

std::string FormatV(const char* fmt, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and leaves args for the real
    // pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        // The extra byte is the string's own terminator slot, where vsnprintf writes its closing
        // zero.
        std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    }
    return out;
}

std::string Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string out = FormatV(fmt, args);
    va_end(args);
    return out;
}

namespace {
// Affects FormatFixed only; the parsers do not consult it.
char g_decimalSeparator = '.';
}

void SetDecimalSeparator(char c) {
    g_decimalSeparator = c;
}
char DecimalSeparator() {
    return g_decimalSeparator;
}

std::string FormatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    // A double's decimal expansion ends within 1074 places; any asked for beyond are zeros.
    const int exact = std::min(decimals, 1074);
    // Room for the sign, the 309 integer digits of the largest double, the point and the decimals.
    std::string out(static_cast<size_t>(exact) + 320, '\0');
    auto res = std::to_chars(out.data(), out.data() + out.size(), value, std::chars_format::fixed, exact);
    out.resize(res.ec == std::errc() ? static_cast<size_t>(res.ptr - out.data()) : 0);
    // The finite check keeps zeros from being appended to "inf" or "nan".
    if (decimals > exact && std::isfinite(value)) out.append(static_cast<size_t>(decimals - exact), '0');
    if (out == "-0" ||
        (out.size() > 2 && out.rfind("-0.", 0) == 0 && out.find_first_not_of("-0.") == std::string::npos))
        out.erase(0, 1);  // no "-0.00" for tiny negatives
    // Done last because the negative-zero test above looks for a '.'.
    if (g_decimalSeparator != '.') {
        for (char& c : out)
            if (c == '.') c = g_decimalSeparator;
    }
    return out;
}

std::string PadInt(long long value, int width) {
    // The magnitude in unsigned arithmetic: negating the most negative value would overflow.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // The width counts digits, not the sign, and never shortens: -7 at width 3 gives "-007", and
    // 12345 stays whole.
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

namespace {
// Trims the text and drops one leading '+' (which from_chars does not take); false if what is left
// cannot start a number of its own ("", "+", "+-1").
bool PrepareNumber(std::string_view& s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    return !s.empty();
}
}  // namespace

bool TryParseInt(std::string_view s, int& out) {
    if (!PrepareNumber(s)) return false;
    int v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing text such as "12px" fails the end check, and a value outside int, such as
    // "3000000000", fails with an error code.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Accepts '.' as the decimal point whatever separator is set, so "1,5" fails. The words "inf" and
// "nan" do parse, so callers needing a finite value must check for that.
bool TryParseFloat(std::string_view s, float& out) {
    if (!PrepareNumber(s)) return false;
    float v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size()) return false;
    out = v;
    return true;
}

// Only "true" and "false" count, in any letter case and with surrounding blanks; "1" or "yes" is a
// failure.
bool TryParseBool(std::string_view s, bool& out) {
    std::string lower = ToLowerInvariant(Trim(s));
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace eng
