#include "shared/core/TDParm.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(TDParm, SetFixedString) {
    TTDParm p;
    // A list of 50 characters keeps its terminating zero.
    const std::string fifty(50, '7');
    SetFixedString(fifty, p.sMember);
    EXPECT_EQ(FixedText(p.sMember), fifty);
    EXPECT_EQ(p.sMember[50], '\0');
    // 51 characters fill the field with no zero byte; longer lists are cut.
    SetFixedString(std::string(60, '9'), p.sMember);
    EXPECT_EQ(FixedText(p.sMember), std::string(51, '9'));
    // A shorter text zeroes the rest of the field.
    SetFixedString("1;", p.sMember);
    EXPECT_EQ(FixedText(p.sMember), "1;");
    EXPECT_EQ(p.sMember[2], '\0');
    EXPECT_EQ(p.sMember[50], '\0');
    // A double-byte character that would not fit whole is left out.
    SetFixedString(std::string(16, 'a') + "赤", p.bgcolor);
    EXPECT_EQ(FixedText(p.bgcolor), std::string(16, 'a'));
    SetFixedString(std::string(15, 'a') + "赤", p.bgcolor);
    EXPECT_EQ(FixedText(p.bgcolor), std::string(15, 'a') + "赤");
}

TEST(TDParm, InitKeepsTextsAndPlaceY) {
    TTDParm p;
    p.placeY = 33;
    p.upSize = 1;
    SetFixedString("#FF0000", p.bgcolor);
    InitTDParm(p, 2, 3);
    TTDParm want;
    want.tableNo = 1, want.gyou = 2, want.retsu = 3, want.td = 1, want.rowspan = 1;
    want.colspan = 1, want.iwid = -1, want.placeY = 33;
    SetFixedString("#FF0000", want.bgcolor);
    EXPECT_EQ(p, want);
}

}  // namespace
