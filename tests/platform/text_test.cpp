/*
 * Tests the number and text helpers: toInt turning a double into a 32-bit int, Val reading the
 * number at the start of a string, Str writing a number back, Format applying a picture pattern,
 * and case-blind textEquals. Each test runs a table of inputs and expected outputs, and the Str
 * test adds a seeded random round trip through Val.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using platform::Format;
using platform::Str;
using platform::toInt;
using platform::Val;

// Fractions truncate toward zero, values past either int32 limit clamp to that limit, infinities
// clamp the same way, and NaN gives 0.
TEST(ToInt, TruncatesTowardZeroAndSaturates) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        std::int32_t out;
    };
    for (const Case c :
         {Case{0.0, 0}, Case{127.5, 127}, Case{-127.5, -127}, Case{0.999, 0}, Case{-0.999, 0},
          Case{2147483647.0, 2147483647}, Case{2147483647.9, 2147483647}, Case{3e9, 2147483647},
          Case{-2147483648.0, INT32_MIN}, Case{-2147483648.9, INT32_MIN}, Case{-1e300, INT32_MIN},
          Case{inf, 2147483647}, Case{-inf, INT32_MIN}, Case{nan, 0}}) {
        EXPECT_EQ(toInt(c.in), c.out) << c.in;
    }
}

// After leading whitespace Val reads a sign, digits, a point and an exponent, stopping at the
// first character that does not fit: "1,234" stops at the comma, and an unfinished exponent as in
// "2e+" falls back to the mantissa. Text with no digits gives 0, and an underflow such as 1e-400
// gives 0.
TEST(Val, ReadsTheNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case c :
         {Case{"25%", 25},       Case{"  42.7", 42.7}, Case{"\t-20", -20},      Case{"+5", 5},
          Case{"12.5abc", 12.5}, Case{".5", 0.5},      Case{"5.", 5},           Case{"1e3", 1000},
          Case{"2.5E-1x", 0.25}, Case{"2e", 2},        Case{"2e+", 2},          Case{"7 8", 7},
          Case{"1,234", 1},      Case{"", 0},          Case{"abc", 0},          Case{"-", 0},
          Case{".", 0},          Case{"+-3", 0},       Case{"e5", 0},           Case{"x12", 0},
          Case{"1e-400", 0},     Case{"0.1", 0.1},     Case{"-0.0001", -0.0001}}) {
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    }
    EXPECT_EQ(Val("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Val("-1e400"), -std::numeric_limits<double>::infinity());
    // A hundred thousand nines overflow to infinity.
    EXPECT_EQ(Val(QString(100000, u'9')), std::numeric_limits<double>::infinity()); // no crash, no hang
}

TEST(Str, WholeNumbersHaveNoPointAndOthersReadBack) {
    struct Case {
        double value;
        const char* text;
    };
    // Negative zero prints as "0", and 1e20 switches to exponent form.
    for (const Case c : {Case{0, "0"}, Case{-0.0, "0"}, Case{100, "100"}, Case{30, "30"}, Case{-45, "-45"},
                         Case{2147483647, "2147483647"}, Case{75.75, "75.75"}, Case{12.5, "12.5"},
                         Case{0.1, "0.1"}, Case{-0.25, "-0.25"}, Case{1e20, "1e+20"}}) {
        EXPECT_EQ(Str(c.value), QString::fromLatin1(c.text)) << c.value;
    }
    // The fixed seed runs the same thousand values every time, and each must read back exactly.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> angle(-1000, 1000);
    for (int i = 0; i < 1000; ++i) {
        const double v = angle(random);
        ASSERT_EQ(Val(Str(v)), v) << Str(v).toStdString();
    }
    // Hard round trips: a repeating fraction, a long mantissa, the smallest subnormal, the largest
    // double and a small power of ten.
    for (const double v : {1.0 / 3, 123456789.125, 5e-324, 1.7976931348623157e308, 1e-7})
        EXPECT_EQ(Val(Str(v)), v) << Str(v).toStdString();
}

TEST(Format, PatternsOfTheSizeCaptions) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    };
    // A '#' drops unneeded digits but keeps the point, so 3.0 with "#.##" gives "3." and 0.003
    // with "#" gives nothing; 1.005 gives "1." because its double lies just below 1.005. "0"
    // forces digits, "," groups thousands, and "%" is copied without scaling.
    for (const Case c : {Case{2.304, "#.##", "2.3"}, Case{3.072, "#.##", "3.07"}, Case{3.0, "#.##", "3."},
                         Case{900.0, "#", "900"}, Case{999.0234375, "#", "999"}, Case{0.003, "#", ""},
                         Case{2.5, "#", "3"}, Case{1.005, "#.##", "1."}, Case{0.5, "#.##", ".5"},
                         Case{-2.5, "#.#", "-2.5"}, Case{-0.001, "#.##", "."}, Case{7, "0.00", "7.00"},
                         Case{1234567, "#,###", "1,234,567"}, Case{42, "#%", "42%"}}) {
        EXPECT_EQ(Format(c.value, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.value << " " << c.pattern;
    }
}

TEST(TextEquals, IgnoresLetterCase) {
    EXPECT_TRUE(platform::textEquals("PencilTool", "penciltool"));
    // Non-ASCII letters also match across case, a trailing space makes strings differ, and two
    // empty strings are equal.
    EXPECT_TRUE(platform::textEquals("ÄRGER", "ärger"));
    EXPECT_FALSE(platform::textEquals("LineTool", "LineTool "));
    EXPECT_TRUE(platform::textEquals("", ""));
}
