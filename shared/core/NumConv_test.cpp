/*
 * Checks the number conversions mostly with tables that pair a text with whether it must be
 * accepted and, for the parsers, the number expected. The parsers' output variable starts at -99,
 * which no accepted row yields, so a refused text that changed it would show. Formatting is
 * checked with single calls around width, sign and precision.
 */
#include "shared/core/NumConv.h"

#include <gtest/gtest.h>

TEST(NumConv, TryStrToFloat) {
    const std::string tooLarge(400, '9');  // beyond the largest double
    // The full-width "１" is refused because its bytes lie outside '0' to '9'.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},   {"-1.5", true, -1.5}, {"+3.", true, 3},  {".5", true, 0.5},
        {"", false, 0},     {"-", false, 0},      {".", false, 0},   {"1e3", false, 0},
        {" 1", false, 0},   {"1.2.3", false, 0},  {"1,5", false, 0}, {"１", false, 0},
        {tooLarge.c_str(), false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
}

TEST(NumConv, TryStrToInt) {
    // Nine digits are the most that an int takes without a limit check, so the rows cover both
    // sides of that length and both ends of the range. The lowest int is written as -2147483647 -
    // 1 because 2147483648 is no int literal.
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},          {"42", true, 42},        {"+7", true, 7},
        {"-0012", true, -12},    {"2147483647", true, 2147483647},
        {"999999999", true, 999999999},                   {"-999999999", true, -999999999},
        {"-2147483648", true, -2147483647 - 1},           {"000000000000001", true, 1},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
        {"", false, 0},          {"+", false, 0},         {"-", false, 0},
        {" 1", false, 0},        {"1 ", false, 0},        {"1.0", false, 0},
        {"0x1F", false, 0},      {"--1", false, 0},       {"１", false, 0},
    };
    for (const auto& c : cases) {
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
        EXPECT_EQ(StrToIntDef(c.text, -5), c.ok ? c.value : -5) << c.text;
    }
    // A view reads only its own characters, not what follows it.
    const std::string line = "0123\t456";
    int v = 0;
    // The view ends before the tab, and the leading zero does not mean octal: the result is 123.
    EXPECT_TRUE(TryStrToInt(std::string_view(line).substr(0, 4), v));
    EXPECT_EQ(v, 123);
}

TEST(NumConv, TryStrToInt64) {
    // Eighteen digits are the longest text parsed without a limit check. 18446744073709551616 is
    // one more than an unsigned long long holds, so a check made after multiplying would see it
    // wrapped to 0.
    const struct {
        const char* text;
        bool ok;
        long long value;
    } cases[] = {
        {"0", true, 0},
        {"-17", true, -17},
        {"+2147483648", true, 2147483648LL},
        {"-999999999999999999", true, -999999999999999999LL},
        {"9223372036854775807", true, 9223372036854775807LL},
        {"-9223372036854775808", true, -9223372036854775807LL - 1},
        {"00000000000000000000001", true, 1},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"18446744073709551616", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1 ", false, 0},
        {"1e3", false, 0},
    };
    for (const auto& c : cases) {
        long long v = -99;
        EXPECT_EQ(TryStrToInt64(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
}

TEST(NumConv, AllDigitsHasNoSignAndNoLengthLimit) {
    // Twenty nines pass because the characters are only looked at and no number is formed.
    const struct {
        const char* text;
        bool digits;
    } cases[] = {
        {"0", true},    {"0042", true}, {"99999999999999999999", true},
        {"", false},    {"+1", false},  {"-1", false},
        {" 1", false},  {"1a", false},  {"1.0", false},
        {"１", false},
    };
    for (const auto& c : cases) EXPECT_EQ(AllDigits(c.text), c.digits) << c.text;
}

TEST(NumConv, ZeroPadIsThePrecisionFormOfC) {
    EXPECT_EQ(ZeroPad(7, 4), "0007");
    EXPECT_EQ(ZeroPad(0, 3), "000");
    EXPECT_EQ(ZeroPad(12, 3), "012");
    EXPECT_EQ(ZeroPad(12345, 4), "12345");
    EXPECT_EQ(ZeroPad(-7, 4), "-0007");
    // Ten digits already exceed the width of 4, so no zero is added and none is cut.
    EXPECT_EQ(ZeroPad(-2147483647LL - 1, 4), "-2147483648");
}

TEST(NumConv, FloatToStrHasFifteenDigits) {
    EXPECT_EQ(FloatToStr(7.5), "7.5");
    EXPECT_EQ(FloatToStr(1500), "1500");
    // The sum is slightly above 0.3 in binary; rounding to 15 digits removes the difference.
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    // The exponent 20 is not below the precision of 15, so the general form switches to exponent
    // notation.
    EXPECT_EQ(FloatToStr(1e20), "1e+20");
    EXPECT_EQ(FloatToStr(-2), "-2");
}
