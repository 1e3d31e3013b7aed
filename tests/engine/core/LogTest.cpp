// The debug log keeps exact texts, UTF-8 included, one line per message.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/support/LogCapture.h"

namespace eng {
namespace {

TEST(LogTest, CapturesExactLinesWithTheirLevels) {
    test::LogCapture capture;
    Log::Info("Не указан префаб для сундука в LevelManager!");
    Log::Errorf("step %d of %s", 3, "load");
    Log::Warning("");
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_EQ(capture.lines()[0], "Не указан префаб для сундука в LevelManager!");
    EXPECT_EQ(capture.lines(LogLevel::Error), std::vector<std::string>{"step 3 of load"});
    EXPECT_EQ(capture.levels()[2], LogLevel::Warning);
    {
        test::LogCapture inner;  // nested captures restore the outer one
        Log::Info("inner");
        EXPECT_TRUE(inner.Has("inner"));
    }
    Log::Info("outer again");
    EXPECT_TRUE(capture.Has("outer again"));
    EXPECT_FALSE(capture.Has("inner"));
}

}  // namespace
}  // namespace eng
