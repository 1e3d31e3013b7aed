/*
 * Replaces the log sink for the object's lifetime, keeping text and level at matching indexes so
 * lines can be filtered by level.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace eng::test {

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay in place until its destructor restores the
    // previous one.
    previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
        lines_.emplace_back(text);
        levels_.push_back(level);
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
}

std::vector<std::string> LogCapture::lines(LogLevel level) const {
    std::vector<std::string> out;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (levels_[i] == level) out.push_back(lines_[i]);
    return out;
}

bool LogCapture::Has(const std::string& line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace eng::test
