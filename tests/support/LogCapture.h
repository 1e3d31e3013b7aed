// Captures debug-log lines for the lifetime of the object, for exact comparisons in tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng::test {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    const std::vector<LogLevel>& levels() const { return levels_; }
    // Lines of one level only.
    std::vector<std::string> lines(LogLevel level) const;
    bool Has(const std::string& line) const;
    void Clear() {
        lines_.clear();
        levels_.clear();
    }

private:
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
    Log::Sink previous_;
};

}  // namespace eng::test
