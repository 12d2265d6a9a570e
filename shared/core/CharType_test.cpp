#include "shared/core/CharType.h"

#include <gtest/gtest.h>

TEST(CharTypeMask, Table) {
    struct Case {
        std::string text;
        int mask;
    } cases[] = {
        {"", 0},
        {"0123", 136},
        {"ABC", 16},
        {"abcdef", 16},
        {"12AB", 152},
        {"12AZ", 24},
        {"12 3", 10},
        {"a-1", 0x1C},
        {"\t", 0x01},
        {"｡｢", 0x20},
        {"ｱｲﾞ", 0x40},
        {"１２３", 0x0900},
        {"アイウエ", 0x4100},
        {"アイ ウエ", 0x4102},
        {"アイ　ウエ", 0x4300},
        {"ワヲンー゛゜", 0x4100},
        {"ヴ", 0x8100},
        {"ヮヰヱヵヶ", 0x8100},
        {"漢字", 0x8100},
        {"ひらがな", 0x8100},
        {"ＡＢｃ", 0x1100},
        {"、。・「」", 0x2100},
        {"！＠￥￣", 0x0500},
        {std::string("1\0" "2", 3), 0x09},
        // A lead byte before a byte that is no trail byte: the double-byte
        // bit, then the next byte on its own.
        {"\x82" "1", 0x0108},
        {"\x80\xA0\xFD", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CharTypeMask(c.text), c.mask) << c.text;
    EXPECT_EQ(CharTypeMask(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(CharTypeMask("99"), 136);
}
