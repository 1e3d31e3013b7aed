/*
 * Passes every message through Write, which gives it to the installed sink or, when there is none,
 * to stderr with a level prefix. The printf-style calls format their text first and then take the
 * same path.
 */
#include "engine/core/Log.h"

#include "engine/core/StringUtil.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng::Log {

namespace {
Sink& CurrentSink() {
    // A function-local static is built on first use, so logging works even during static
    // initialisation.
    static Sink sink;
    return sink;
}

void WriteStderr(LogLevel level, std::string_view text) {
    const char* prefix =
        level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

}  // namespace

void Write(LogLevel level, std::string_view text) {
    Sink& sink = CurrentSink();
    if (sink) {
        sink(level, text);
    } else {
        WriteStderr(level, text);
    }
}

void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Infof(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    Info(s);
}

void Errorf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = FormatV(fmt, args);
    va_end(args);
    Error(s);
}

Sink SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace eng::Log
