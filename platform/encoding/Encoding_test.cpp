#include "platform/encoding/Encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(Encoding, LiteralsAreShiftJis) {
    // The execution character set is in force: "表" is 0x95 0x5C.
    const std::string hyo = "表";
    ASSERT_EQ(hyo.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(hyo[0]), 0x95);
    EXPECT_EQ(hyo[1], '\\');
}

TEST(Encoding, RoundTripsThroughUtf8) {
    const std::string sjis = "ソ表①～ABC";  // trail byte 0x5C, NEC extension, wave dash
    std::string utf8, back;
    ASSERT_TRUE(enc::ToUtf8(sjis, utf8));
    // u8 literals stay UTF-8 whatever the execution character set.
    EXPECT_EQ(utf8, reinterpret_cast<const char*>(u8"ソ表①～ABC"));
    ASSERT_TRUE(enc::FromUtf8(utf8, back));
    EXPECT_EQ(back, sjis);
}

TEST(Encoding, RefusesWhatIsNotCp932) {
    std::string out = "x", err;
    EXPECT_FALSE(enc::ToUtf8(std::string("A\x81", 2), out, &err));  // lone lead byte
    EXPECT_TRUE(out.empty());
    EXPECT_NE(err.find("byte 1"), std::string::npos) << err;
    EXPECT_FALSE(enc::FromUtf8("\xF0\x9F\x98\x80", out, &err));  // no CP932 form
    EXPECT_FALSE(enc::FromUtf8("\xC3", out, &err));              // broken UTF-8
    EXPECT_EQ(enc::ToUtf8Lossy(std::string("A\x81", 2)), "A\\x81");
    int replaced = 0;
    EXPECT_EQ(enc::FromUtf8Geta("A\xF0\x9F\x98\x80\xE8\xA1\xA8\xC3", &replaced), "A〓表〓");
    EXPECT_EQ(replaced, 2);
}

TEST(Encoding, LeadByteRanges) {
    struct Case { unsigned char c; bool lead; } cases[] = {
        {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false}, {0xDF, false},
        {0xE0, true}, {0xFC, true}, {0xFD, false}, {'A', false},
    };
    for (const auto& c : cases) EXPECT_EQ(enc::IsLeadByte(c.c), c.lead) << int(c.c);
}

TEST(Encoding, CanonicalFoldsDuplicateCodes) {
    // "∵" has an NEC code (0x879A) and a JIS code (0x81E6); both come back as one.
    const std::string nec("\x87\x9A", 2), jis("\x81\xE6", 2);
    EXPECT_EQ(enc::Canonical(nec), enc::Canonical(jis));
    EXPECT_EQ(enc::Canonical("abc"), "abc");
}

}  // namespace
