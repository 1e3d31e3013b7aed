// Text helpers: case folding, splitting, formatting and whole-text parsing.
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/StringUtil.h"

namespace eng {
namespace {

TEST(StringUtil, ToLowerInvariantFoldsAsciiAndCyrillic) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In UTF-8 these Cyrillic letters take two bytes, and folding may change the lead byte: П (D0
    // 9F) becomes п (D0 BF), but Р (D0 A0) becomes р (D1 80). The punctuation rows hold the ASCII
    // neighbours of the letter ranges, which must stay. The last literal is split because "\xD0A"
    // would be read as one longer hex escape.
    const Case cases[] = {
        {"ПРИВЕТ Ёж", "привет ёж"},
        {"Hello, WORLD 42!", "hello, world 42!"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
        {"абв ёж already@lower", "абв ёж already@lower"},
        {"ЀЂЃЄЅІЇЈЉЊЋЌЍЎЏ", "ѐђѓєѕіїјљњћќѝўџ"},
        {"Ä Ö 日本 [\\]^_`{|}", "Ä Ö 日本 [\\]^_`{|}"},  // other characters kept byte for byte
        {"Mix Ы@Z", "mix ы@z"},
        {"", ""},
        {"\xD0", "\xD0"},  // truncated sequence at the end
        {"\xD0"
         "A",
         "\xD0"
         "a"},  // lead byte without continuation
    };
    for (const Case& c : cases) EXPECT_EQ(ToLowerInvariant(c.in), c.out) << c.in;
}

TEST(StringUtil, SplitKeepsEmptyParts) {
    using V = std::vector<std::string>;
    // There is one more part than there are separators, so even an empty text gives one empty
    // part.
    EXPECT_EQ(Split("a//b", '/'), (V{"a", "", "b"}));
    EXPECT_EQ(Split(",a,", ','), (V{"", "a", ""}));
    EXPECT_EQ(Split("abc", ','), (V{"abc"}));
    EXPECT_EQ(Split("", ','), (V{""}));
    EXPECT_EQ(Split(";;", ';'), (V{"", "", ""}));
}

TEST(StringUtil, TrimAndMatching) {
    EXPECT_EQ(Trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_TRUE(StartsWith("player_01", "player"));
    // A text shorter than the prefix must be refused without reading past its end.
    EXPECT_FALSE(StartsWith("pl", "player"));
    EXPECT_TRUE(EndsWith("mesh.obj", ".obj"));
    EXPECT_FALSE(EndsWith("j", ".obj"));
    EXPECT_TRUE(Contains("abcdef", "cde"));
    // Both letters occur, but not next to each other.
    EXPECT_FALSE(Contains("abcdef", "ce"));
}

TEST(StringUtil, FormatGrowsToFit) {
    EXPECT_EQ(Format("%d-%s", 3, "x"), "3-x");
    EXPECT_EQ(Format("%s", ""), "");
    // Long enough to outgrow a modest fixed buffer; the result has 1002 characters.
    std::string longText(1000, 'q');
    EXPECT_EQ(Format("<%s>", longText.c_str()), "<" + longText + ">");
}

class FormatFixedTest : public ::testing::Test {
protected:
    // The separator outlives a single test, so it is put back even when a test fails partway.
    void TearDown() override { SetDecimalSeparator('.'); }
};

TEST_F(FormatFixedTest, FixedDecimalsWithoutNegativeZero) {
    struct Case {
        double value;
        int decimals;
        const char* out;
    };
    // 0.125 is exact in binary and therefore a true tie, which goes to the even digit: 0.12. The
    // sign is dropped only when every printed digit is zero, so -0.006 gives -0.01 but -0.004
    // gives 0.00. A negative count of decimals acts as 0.
    const Case cases[] = {
        {2.5, 2, "2.50"},    {1234.5678, 3, "1234.568"},
        {3.14159, 0, "3"},   {-1.5, 1, "-1.5"},
        {0.125, 2, "0.12"},  {-0.006, 2, "-0.01"},
        {-0.001, 2, "0.00"}, {-0.004, 2, "0.00"},
        {-0.0, 1, "0.0"},    {-0.4, 0, "0"},
        {0, 0, "0"},         {7, -1, "7"},
        {-12, 0, "-12"},     {1e22, 1, "10000000000000000000000.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.out) << c.value << " " << c.decimals;
}

TEST_F(FormatFixedTest, LongResults) {
    EXPECT_EQ(FormatFixed(0.5, 70), "0.5" + std::string(69, '0'));
    std::string big = FormatFixed(1e300, 2);
    // 301 digits before the point, plus ".00". The negative value below has a minus sign and no
    // decimals: 302.
    EXPECT_EQ(big.size(), 304u);
    // The digits are those of the exact binary value, not zeros after the seventeenth.
    EXPECT_EQ(big.substr(0, 40), "1000000000000000052504760255204420248704");
    EXPECT_EQ(big.substr(big.size() - 3), ".00");
    EXPECT_EQ(FormatFixed(-1e300, 0).size(), 302u);
    // The smallest double needs all 1074 places; past those only zeros follow.
    std::string tiny = FormatFixed(std::numeric_limits<double>::denorm_min(), 1076);
    // Two characters for "0." and 1076 decimals.
    EXPECT_EQ(tiny.size(), 1078u);
    EXPECT_EQ(tiny.substr(tiny.size() - 10), "4726562500");
    EXPECT_EQ(FormatFixed(0.5, 1500), "0.5" + std::string(1499, '0'));
}

TEST_F(FormatFixedTest, HonoursTheDecimalSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(DecimalSeparator(), ',');
    EXPECT_EQ(FormatFixed(2.5, 2), "2,50");
    // A nonzero digit survives at three places, so the sign stays; the next line rounds to zero
    // and loses it.
    EXPECT_EQ(FormatFixed(-0.001, 3), "-0,001");
    EXPECT_EQ(FormatFixed(-0.0001, 2), "0,00");
    EXPECT_EQ(FormatFixed(12, 0), "12");
}

TEST(StringUtil, PadInt) {
    struct Case {
        long long value;
        int width;
        const char* out;
    };
    // Width counts digits without the sign, so -7 at width 3 is -007, and widths of 0 or less add
    // nothing. LLONG_MIN has no positive counterpart in long long, so it can't simply be negated.
    const Case cases[] = {
        {7, 2, "07"},
        {123, 2, "123"},
        {0, 3, "000"},
        {-7, 3, "-007"},
        {5, 0, "5"},
        {0, 0, "0"},
        {42, -3, "42"},
        {LLONG_MIN, 1, "-9223372036854775808"},
        {LLONG_MAX, 22, "0009223372036854775807"},
    };
    for (const Case& c : cases) EXPECT_EQ(PadInt(c.value, c.width), c.out) << c.value << " " << c.width;
}

TEST(StringUtil, TryParseIntAcceptsWholeTextOnly) {
    struct Good {
        const char* in;
        int out;
    };
    const Good good[] = {{"42", 42},   {"  -17 ", -17},          {"+5", 5},  {"0", 0},
                         {"\t8\n", 8}, {"-2147483648", INT_MIN}, {"007", 7}, {"2147483647", INT_MAX}};
    for (const Good& g : good) {
        // The preset shows that a failed parse leaves the output alone, as the second loop checks.
        int v = -999;
        EXPECT_TRUE(TryParseInt(g.in, v)) << g.in;
        EXPECT_EQ(v, g.out) << g.in;
    }
    // Includes the first values past either end of int, which must fail and not wrap.
    const char* bad[] = {"",    "   ", "4 2", "42x",        "x42",         "+",   "-",    "+-5",
                         "-+5", "--5", "++5", "2147483648", "-2147483649", "1.5", "0x10", "1e3"};
    for (const char* b : bad) {
        int v = -999;
        EXPECT_FALSE(TryParseInt(b, v)) << b;
        EXPECT_EQ(v, -999) << b;
    }
}

TEST(StringUtil, TryParseFloatAcceptsWholeTextOnly) {
    struct Good {
        const char* in;
        float out;
    };
    const Good good[] = {{"2.5", 2.5f}, {" -0.25 ", -0.25f}, {"1e3", 1000.0f}, {"+1.5", 1.5f},
                         {".5", 0.5f},  {"3", 3.0f},         {"-7.", -7.0f}};
    for (const Good& g : good) {
        float v = -999;
        EXPECT_TRUE(TryParseFloat(g.in, v)) << g.in;
        // Exact comparison works because these values are all exact in binary.
        EXPECT_EQ(v, g.out) << g.in;
    }
    // 1e99 is beyond the range of float and is refused instead of becoming infinity.
    const char* bad[] = {"", " ", "1,5", "2.5f", ".", "+-1", "-+1", "1e", "abc", "1.5 2", "- 1", "1e99"};
    for (const char* b : bad) {
        float v = -999;
        EXPECT_FALSE(TryParseFloat(b, v)) << b;
        EXPECT_EQ(v, -999) << b;
    }
}

TEST(StringUtil, TryParseBoolIgnoresCase) {
    struct Good {
        const char* in;
        bool out;
    };
    const Good good[] = {{"true", true}, {"FALSE", false}, {" True ", true}, {"fAlSe", false}};
    for (const Good& g : good) {
        // Starts as the opposite of the expected value, so a call that reports success without
        // writing fails.
        bool v = !g.out;
        EXPECT_TRUE(TryParseBool(g.in, v)) << g.in;
        EXPECT_EQ(v, g.out) << g.in;
    }
    const char* bad[] = {"", "yes", "1", "0", "truex", "t", "tru e"};
    for (const char* b : bad) {
        // A bool has no spare value to act as a marker, so each bad text is tried with both
        // starting values.
        bool v = true;
        EXPECT_FALSE(TryParseBool(b, v)) << b;
        EXPECT_TRUE(v) << b;
        v = false;
        EXPECT_FALSE(TryParseBool(b, v)) << b;
        EXPECT_FALSE(v) << b;
    }
}

}  // namespace
}  // namespace eng
