// The value conversion table, as one table: source value -> target member type -> result.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/StringUtil.h"
#include "engine/reflect/MemberPath.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {
// Readable failures.
void PrintTo(const Value& v, std::ostream* os) {
    *os << "Value(" << v.ToString() << ")";
}

namespace {

// The starting values serve as markers. A refused conversion must leave them in place, so -7,
// "unchanged" or (9, 9, 9) in a row's expected column means that nothing was written.
struct Targets {
    bool b = false;
    int i = -7;
    float f = -7;
    std::string s = "unchanged";
    Vec3 v{9, 9, 9};
    static void Describe(TypeInfo<Targets>& t) {
        t.Field("b", &Targets::b);
        t.Field("i", &Targets::i);
        t.Field("f", &Targets::f);
        t.Field("s", &Targets::s);
        t.Field("v", &Targets::v);
    }
};

// The row {Value(2.5f), "i", true, Value(2)} means that writing 2.5 to the int member succeeds and
// the member then reads 2.
struct Row {
    Value source;
    const char* member;
    bool ok;
    Value expected;  // the member afterwards (its old value when the conversion fails)
};

TEST(ValueConversion, Table) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Numbers an int cannot hold are refused and not clamped: NaN has no integer value, and 3e10
    // lies beyond 2147483647. Text goes to an int without passing through a float, which would
    // turn 16777217 into 16777216.
    const Row rows[] = {
        // float -> int: nearest, halves to even
        {Value(2.5f), "i", true, Value(2)},
        {Value(3.5f), "i", true, Value(4)},
        {Value(-2.5f), "i", true, Value(-2)},
        {Value(2.4999f), "i", true, Value(2)},
        {Value(-3.7f), "i", true, Value(-4)},
        {Value(nan), "i", false, Value(-7)},
        {Value(3e10f), "i", false, Value(-7)},
        // int -> float exact; same type passes
        {Value(3), "f", true, Value(3.0f)},
        {Value(1.25f), "f", true, Value(1.25f)},
        // number <-> bool
        {Value(0.0f), "b", true, Value(false)},
        {Value(-0.1f), "b", true, Value(true)},
        {Value(2), "b", true, Value(true)},
        {Value(true), "i", true, Value(1)},
        {Value(false), "f", true, Value(0.0f)},
        // any -> text
        {Value(3.14159f), "s", true, Value("3.14")},
        {Value(2.0f), "s", true, Value("2.00")},
        {Value(-0.006f), "s", true, Value("-0.01")},
        {Value(42), "s", true, Value("42")},
        {Value(true), "s", true, Value("true")},
        {Value(Vec3(1, 2.5f, -3)), "s", true, Value("(1.00, 2.50, -3.00)")},
        {Value(), "s", false, Value("unchanged")},
        // text -> number / bool
        {Value(" 12 "), "i", true, Value(12)},
        {Value("2.5"), "i", true, Value(2)},
        {Value("2.5000001"), "i", true, Value(3)},          // parsed as a double: not rounded to 2.5
        {Value("16777217.0"), "i", true, Value(16777217)},  // beyond a float's whole numbers
        {Value("2147483647.0"), "i", true, Value(2147483647)},
        {Value("2147483648.0"), "i", false, Value(-7)},
        {Value("1.5e2"), "f", true, Value(150.0f)},
        {Value("TRUE"), "b", true, Value(true)},
        {Value("abc"), "i", false, Value(-7)},
        {Value("12abc"), "f", false, Value(-7.0f)},
        {Value("yes"), "b", false, Value(false)},
        {Value(""), "f", false, Value(-7.0f)},
        // other kinds convert only to themselves
        {Value(Vec3(1, 2, 3)), "v", true, Value(Vec3(1, 2, 3))},
        {Value(1.0f), "v", false, Value(Vec3(9, 9, 9))},
        {Value("(1, 2, 3)"), "v", false, Value(Vec3(9, 9, 9))},
        {Value(Vec3(1, 2, 3)), "f", false, Value(-7.0f)},
    };
    for (const Row& r : rows) {
        // A new object for every row keeps one row's write from being seen by the next. The member
        // reference points into it, so both live only for one pass of the loop.
        Targets t;
        MemberRef m = FindMember({&t, TypeOf<Targets>()}, r.member);
        ASSERT_TRUE(m);
        EXPECT_EQ(m.Set(r.source), r.ok) << r.source.ToString() << " -> " << r.member;
        EXPECT_EQ(m.Get(), r.expected)
            << r.source.ToString() << " -> " << r.member << " gave " << m.Get().ToString();
    }
}

TEST(ValueConversion, FloatTextUsesTheEngineDecimalSeparatorBothWays) {
    // The separator is a setting for the whole program, so it affects all float text until it is
    // put back at the end of this test.
    SetDecimalSeparator(',');
    Targets t;
    MemberRef s = FindMember({&t, TypeOf<Targets>()}, "s");
    MemberRef f = FindMember({&t, TypeOf<Targets>()}, "f");
    EXPECT_TRUE(s.Set(Value(3.14159f)));
    EXPECT_EQ(t.s, "3,14");
    // Only the two decimals in the text survive the way back: 3.14159 became "3,14" and returns as
    // 3.14.
    EXPECT_TRUE(f.Set(Value(t.s)));
    EXPECT_FLOAT_EQ(t.f, 3.14f);
    EXPECT_TRUE(f.Set(Value("2.5")));  // "." is always understood
    EXPECT_FLOAT_EQ(t.f, 2.5f);
    // The table test expects texts such as "3.14" and would fail if the comma stayed. The checks
    // above are EXPECT and not ASSERT, so a failed one still lets execution reach this line.
    SetDecimalSeparator('.');
}

}  // namespace
}  // namespace eng
