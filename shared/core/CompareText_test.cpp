#include "shared/core/CompareText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CompareText, FoldsOnlyAsciiLetters) {
    struct Case { std::string a, b; int sign; } cases[] = {
        {"abc", "ABC", 0},
        {"Abc", "abd", -1},
        {"ab", "abc", -1},
        {"", "", 0},
        // "ア" is 0x83 0x41: its trail byte is an "A" and must not fold to "a".
        {"ア", "\x83" "a", -1},
        // A double-byte character against a single byte: byte order decides.
        {"z", "表", -1},
        {"[", "a", -1},  // '[' (0x5B) sorts before 'a', not between 'Z' and 'a' folded
        {std::string("A\x81", 2), std::string("a\x81", 2), 0},  // lone final lead byte
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareTextCI(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareTextCI(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
    EXPECT_EQ(FoldCaseCI("ABアC"), "abアc");
}

TEST(CompareText, SortsRecordLines) {
    std::vector<std::string> v = {"0002\tb", "0010\tX", "0001\tC", "0001\tc", "0003\tア"};
    std::stable_sort(v.begin(), v.end(), TextLessCI());
    const std::vector<std::string> want = {"0001\tC", "0001\tc", "0002\tb", "0003\tア", "0010\tX"};
    EXPECT_EQ(v, want);
}

// Keys past 9999: the leading runs of digits compare by their number.
TEST(CompareText, LeadingDigitsCompareByNumber) {
    struct Case { std::string a, b; int sign; } cases[] = {
        {"9999\tx", "10000\ta", -1},
        {"1000", "10000", -1},
        {"10001", "1001", 1},
        {"0041", "41", -1},     // equal numbers: by their text
        {"0041\tb", "0041\tA", 1}, // then the rest as before
        {"0041\ta", "0041\tA", 0},
        {"0", "00", -1},
        {"12a", "12B", -1},
        {"9", "a", -1},         // only both-digit starts compare as numbers
        {"-1", "0001", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(CompareTextCI(c.a, c.b)), c.sign) << c.a << " / " << c.b;
        EXPECT_EQ(Sign(CompareTextCI(c.b, c.a)), -c.sign) << c.b << " / " << c.a;
    }
    std::vector<std::string> v = {"10001\te", "1000\ta", "10000\td", "1001\tb", "9999\tc"};
    std::sort(v.begin(), v.end(), TextLessCI());
    const std::vector<std::string> want = {"1000\ta", "1001\tb", "9999\tc", "10000\td", "10001\te"};
    EXPECT_EQ(v, want);
}

}  // namespace
