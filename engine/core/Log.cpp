#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng::Log {

namespace {
Sink& CurrentSink() {
    static Sink sink;
    return sink;
}

void WriteStderr(LogLevel level, std::string_view text) {
    const char* prefix =
        level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

std::string VFormat(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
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
    std::string s = VFormat(fmt, args);
    va_end(args);
    Info(s);
}

void Errorf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = VFormat(fmt, args);
    va_end(args);
    Error(s);
}

Sink SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace eng::Log
