#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/CanvasDrawer.h"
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

// Labels wrap at spaces to their rectangle's width and keep their own line breaks; a word wider than
// the rectangle stays whole on a line of its own.
TEST(Font, LabelsWrapAtSpacesToTheirWidth) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.Load(Font::FindDefault(false), error)) << error;
    const float word = font.MeasureWidth("every", 20);
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    for (const Case& c : {Case{"every 3.2 s", 1000, {"every 3.2 s"}},
                          Case{"every every every", word * 2.2f, {"every every", "every"}},
                          Case{"a\nb c", 1000, {"a", "b c"}}, Case{"unbreakable", word, {"unbreakable"}},
                          Case{"unbreakable word", word, {"unbreakable", "word"}}, Case{"", 100, {""}}}) {
        SCOPED_TRACE(c.text);
        std::vector<std::string_view> out;
        WrapLines(font, c.text, 20, c.width, out);
        ASSERT_EQ(out.size(), c.lines.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(std::string(out[i]), c.lines[i]);
    }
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
