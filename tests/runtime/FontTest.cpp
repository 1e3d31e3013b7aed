#include <gtest/gtest.h>

#include "runtime/Font.h"

namespace rt {
namespace {

TEST(Font, BakesLatinAndCyrillicAndLaysOutLines) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.Load(Font::FindDefault(false), error)) << error;
    const float w = font.MeasureWidth("Lvl 12", 20);
    EXPECT_GT(w, 30);
    EXPECT_LT(w, 90);
    EXPECT_NEAR(font.MeasureWidth("Lvl 12", 40), 2 * w, 0.01f);
    // Cyrillic has glyphs of its own, not the '?' fallback.
    EXPECT_NE(font.MeasureWidth("Ж", 20), font.MeasureWidth("?", 20));

    int quads = 0;
    float lowest = 0;
    font.Layout("ab\nc d", 20, [&](const GlyphQuad& q) {
        ++quads;
        lowest = std::min(lowest, q.y0);
    });
    EXPECT_EQ(quads, 4);  // spaces and line breaks draw nothing
    EXPECT_LT(lowest, -font.lineHeight(20) + 1);
    EXPECT_EQ(font.MeasureWidth("ab\nc", 20), font.MeasureWidth("ab", 20));
}

TEST(Font, RefusesMissingOrNonFontFiles) {
    Font font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/x.ttf", error));
    EXPECT_NE(error.find("not found"), std::string::npos);
    EXPECT_FALSE(font.Load(std::string(ARENA_SOURCE_DIR) + "/README.md", error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
}

TEST(Font, DecodesUtf8AndReplacesMalformedBytes) {
    const std::string s = "a\xD0\x96\xE2\x80\xA6\xFF\xD0";
    size_t i = 0;
    EXPECT_EQ(DecodeUtf8(s, i), 'a');
    EXPECT_EQ(DecodeUtf8(s, i), 0x416u);
    EXPECT_EQ(DecodeUtf8(s, i), 0x2026u);
    EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
    EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);  // truncated sequence at the end
    EXPECT_EQ(i, s.size());
}

}  // namespace
}  // namespace rt
