// Tree lines: the fields read directly agree with the general readers, and a
// line is written as the general writers write its parts.
#include <gtest/gtest.h>

#include <cstring>

#include "shared/core/DateTime.h"
#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"
#include "shared/core/TreeLine.h"

namespace {

TEST(TreeLine, FieldsReadAsTheGeneralReadersReadThem) {
    // Dates, numbers and texts in the forms files hold, plain and odd.
    const char* dates[] = {"2024/01/05", "2024/01/05 13:04:59", "1899/12/30", "24/1/5", "2024/1/5 1:02",
                           "2024/02/30", "2024/01/05 24:00:00", " 2024/01/05 ", "x", "", "0000/01/01"};
    const char* numbers[] = {"7", "-3", "+5", "0012", "", "-", "1x", "99999999999", "2147483647"};
    const std::string title = "ページの題名が長いページの題名が長いページの題名が長い";  // cut mid-text
    for (const char* d : dates) {
        for (const char* n : numbers) {
            const std::string line = std::string("0003\t1\t\t") + n + "\t4\t5\t1\t" + n + "\t" + d +
                                     "\tGuest\tpage.htm\t$SYSROOT/x\t" + title + "\tHTML\tp";
            TArCommon r;
            std::memset(&r, 0x55, sizeof r);
            int pos = 0, parent = 0;
            ASSERT_TRUE(ParseTreeLine(line, r, pos, parent));
            TDateTime want = 0;
            if (std::string(d) != "1899/12/30" && !TryStrToDateTime(d, want)) want = 0;
            EXPECT_EQ(want, r.AcYMD) << d;
            EXPECT_EQ(StrToIntDef(n, 0), r.AcType) << n;
            EXPECT_EQ(StrToIntDef(n, 0), r.AcRootNo) << n;
            EXPECT_EQ(3, pos);
            EXPECT_EQ(1, parent);
            TArCommon texts = ZeroRecord();
            StrToFixedBuf(title, texts.AcTitle);
            EXPECT_EQ(0, std::memcmp(texts.AcTitle, r.AcTitle, sizeof r.AcTitle));
            EXPECT_EQ(0, r.AcTitle[sizeof r.AcTitle - 1]);
        }
    }
    // Missing fields read zero; a lone lead byte at a text's end is dropped.
    TArCommon r;
    int pos = 0, parent = 0;
    ASSERT_TRUE(ParseTreeLine("12\t\t1\t8\t\t\t\t\t\t\x83", r, pos, parent));
    EXPECT_EQ(12, pos);
    EXPECT_EQ(8, r.AcType);
    EXPECT_EQ(1, r.AcINFO);
    EXPECT_EQ('\0', r.AcUser[0]);
    EXPECT_EQ(0, r.AcYMD);
    // Fields past the fifteenth are not read.
    ASSERT_TRUE(ParseTreeLine("1\t\t\t\t\t\t-1\t\t\t\t\t\t\t\tp\tq\tr", r, pos, parent));
    EXPECT_EQ(-1, parent);
    EXPECT_STREQ("p", r.AcPage);
}

TEST(TreeLine, WrittenAsTheirPartsAreWritten) {
    TArCommon r = ZeroRecord();
    r.AcType = 3;
    r.AcRenban = -12;
    StrToFixedBuf("Guest", r.AcUser);
    std::memset(r.AcName, 'n', sizeof r.AcName - 1);  // a text at its full width
    StrToFixedBuf("注文票の題名", r.AcTitle);
    const TDateTime dates[] = {0, 45000, 45000.5, 45000 + 86399.6 / 86400, 45000 + 0.4 / 86400, -700000, 3500000};
    for (TDateTime dt : dates) {
        for (int position : {0, 42, 9999, 10000, -1}) {
            r.AcYMD = dt;
            std::string line, message, zero;
            ASSERT_TRUE(FormatTreeLine(r, position, 7, line, message));
            AppendZeroPad(zero, position, 4);
            const std::string want = zero + "\t\t\t3\t-12\t0\t7\t0\t" + TreeLineDate(dt) + "\tGuest\t" +
                                     std::string(sizeof r.AcName - 1, 'n') + "\t\t注文票の題名\t\t";
            EXPECT_EQ(want, line) << dt << " " << position;
            std::string data = "x";
            ASSERT_TRUE(AppendTreeLine(data, r, position, 7, message));
            EXPECT_EQ("x" + want + "\r\n", data);
        }
    }
    // A text of every length up to its width, of bytes next to the stop
    // bytes (NUL, TAB, LF, CR), is written whole; a stop byte at any place
    // ends it (NUL) or refuses it (TAB, CR, LF).
    const char near[] = "\x01\x08\x0B\x0C\x0E\x89\x8A\x8D\x80\xFF" "a";
    for (std::size_t len = 0; len < sizeof r.AcUser; ++len) {
        std::string text;
        for (std::size_t k = 0; k < len; ++k) text += near[k % (sizeof near - 1)];
        for (const char stop : {'\0', '\t', '\r', '\n'}) {
            TArCommon t = ZeroRecord();
            std::memcpy(t.AcUser, text.data(), len);
            if (len + 1 < sizeof t.AcUser) t.AcUser[len] = stop;
            if (len + 2 < sizeof t.AcUser) t.AcUser[len + 1] = 'z';
            std::string line, message;
            const bool refused = stop != '\0' && len + 1 < sizeof t.AcUser;
            ASSERT_EQ(!refused, FormatTreeLine(t, 1, 0, line, message)) << len;
            if (refused) EXPECT_NE(std::string::npos, message.find("user")) << len;
            else EXPECT_EQ("\t" + text + "\t", line.substr(line.find("1899/12/30") + 10, len + 2)) << len;
        }
    }
    // A text holding a TAB, CR or LF is refused with the field's name.
    for (char c : {'\t', '\r', '\n'}) {
        TArCommon bad = r;
        bad.AcComment[0] = 'a';
        bad.AcComment[1] = c;
        std::string line = "old", message, data = "x";
        EXPECT_FALSE(FormatTreeLine(bad, 1, 0, line, message));
        EXPECT_NE(std::string::npos, message.find("comment"));
        EXPECT_FALSE(AppendTreeLine(data, bad, 1, 0, message));
        EXPECT_EQ("x", data);
    }
}

}  // namespace
