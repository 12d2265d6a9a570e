#include "shared/core/NumConv.h"

#include <gtest/gtest.h>

TEST(NumConv, TryStrToFloat) {
    const std::string huge(400, '9');  // out of the range of a double
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},   {"-1.5", true, -1.5}, {"+3.", true, 3},  {".5", true, 0.5},
        {"", false, 0},     {"-", false, 0},      {".", false, 0},   {"1e3", false, 0},
        {" 1", false, 0},   {"1.2.3", false, 0},  {"1,5", false, 0}, {"１", false, 0},
        {huge.c_str(), false, 0},
    };
    for (const auto& c : cases) {
        double v = -99;
        EXPECT_EQ(TryStrToFloat(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
}

TEST(NumConv, FloatToStrHasFifteenDigits) {
    EXPECT_EQ(FloatToStr(7.5), "7.5");
    EXPECT_EQ(FloatToStr(1500), "1500");
    EXPECT_EQ(FloatToStr(0.1 + 0.2), "0.3");
    EXPECT_EQ(FloatToStr(1e20), "1e+20");
    EXPECT_EQ(FloatToStr(-2), "-2");
}
