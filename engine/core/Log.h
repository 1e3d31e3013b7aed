// The debug log: one line per message, UTF-8.
//
// The program prints to stderr; a test installs a sink (see tests/support/LogCapture.h) and compares
// exact texts. Writing to the log never throws and never fails the caller.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info, Warning, Error };

namespace Log {
using Sink = std::function<void(LogLevel, std::string_view)>;

void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

void Infof(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Errorf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Replaces the sink and returns the previous one; an empty sink restores stderr.
Sink SetSink(Sink sink);
}  // namespace Log

}  // namespace eng
