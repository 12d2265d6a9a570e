/*
 * Checks the Shift_JIS text helpers byte by byte, above all where the second byte of a character
 * equals an ASCII letter or "\". The Japanese literals must reach the compiler as Shift_JIS, since
 * byte counts and cut positions depend on it. Splitting helpers are called in sequence on one
 * string, because each call consumes the front of its source and the next expectation builds on
 * what is left. Where a helper has both a returning form and an output-argument form, several
 * tests run both.
 */
#include "shared/core/TextUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "shared/core/DateTime.h"

namespace {

TEST(GetToken, CutsAtTheDelimiterWithoutRegardToAsciiCase) {
    std::string source = "xxAByy";
    std::string token;
    // The source is input and output: the token takes the text before the delimiter, the source
    // keeps the text after it, and the delimiter itself is dropped.
    GetToken("ab", source, token);
    EXPECT_EQ(token, "xx");
    EXPECT_EQ(source, "yy");

    source = "AaBcC";
    EXPECT_EQ(GetToken("b", source), "Aa");  // the parts keep their case
    EXPECT_EQ(source, "cC");
}

TEST(GetToken, WithoutTheDelimiterTheWholeSourceIsTheToken) {
    std::string source = "abc";
    EXPECT_EQ(GetToken(",", source), "abc");
    EXPECT_EQ(source, "");
    EXPECT_EQ(GetToken(",", source), "");
    EXPECT_EQ(source, "");
    source = "abc";
    // An empty delimiter counts as not found, so the whole source is consumed instead of yielding
    // empty tokens forever.
    EXPECT_EQ(GetToken("", source), "abc");
    EXPECT_EQ(source, "");
}

TEST(GetToken, SplitsTabSeparatedFields) {
    std::string line = "a\t\tソ\tb";
    EXPECT_EQ(GetToken("\t", line), "a");
    EXPECT_EQ(GetToken("\t", line), "");
    EXPECT_EQ(GetToken("\t", line), "ソ");
    EXPECT_EQ(GetToken("\t", line), "b");
    EXPECT_EQ(line, "");
    // An exhausted line gives the same empty token as the empty second field above, so a caller
    // must look at the source, not the token, to know when to stop.
    EXPECT_EQ(GetToken("\t", line), "");
}

TEST(GetToken, NeverTouchesATrailByte) {
    // "ア" is 0x83 0x41: lowering its trail byte "A" would make it "ャ"
    // (0x83 0x61), so a search for "ャ" would wrongly match.
    std::string source = "xアy";
    EXPECT_EQ(GetToken("ャ", source), "xアy");
    EXPECT_EQ(source, "");

    source = "xアyャz";
    EXPECT_EQ(GetToken("ャ", source), "xアy");
    EXPECT_EQ(source, "z");

    // "ソ" ends in the byte "\".
    source = "ソ表\\x";
    // The bytes are 83 5C 95 5C 5C 78. The first two 5C are trail bytes, so the cut falls at the
    // third.
    EXPECT_EQ(GetToken("\\", source), "ソ表");
    EXPECT_EQ(source, "x");
    // "a" is never found in the trail byte of "ア" either.
    source = "アa";
    EXPECT_EQ(GetToken("a", source), "ア");
}

TEST(TextUtil, SplitTabsKeepsEmptyFields) {
    // The field count is the number of TABs plus one, so an empty line still gives one empty
    // field.
    EXPECT_EQ(SplitTabs(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitTabs("0001\t表\t"), (std::vector<std::string>{"0001", "表", ""}));
    EXPECT_EQ(SplitTabs("\t\tx"), (std::vector<std::string>{"", "", "x"}));
}

TEST(ReplaceAll, ExactAndCharacterWise) {
    std::string t = "ソ\\表\\";
    ReplaceAll("\\", "/", t);
    EXPECT_EQ(t, "ソ/表/");

    t = "abABab";
    // Case matters here, unlike in GetToken: "AB" stays.
    ReplaceAll("ab", "X", t);
    EXPECT_EQ(t, "XABX");

    t = "aba";
    // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end.
    ReplaceAll("a", "aa", t);
    EXPECT_EQ(t, "aabaa");

    t = "a\tb\t";
    ReplaceAll("\t", "", t);
    EXPECT_EQ(t, "ab");

    t = "none";
    ReplaceAll("x", "y", t);
    EXPECT_EQ(t, "none");
    ReplaceAll("", "y", t);
    EXPECT_EQ(t, "none");
}

TEST(TextUtil, GetQuoted) {
    EXPECT_EQ(GetQuoted("name=\"value\" rest"), "value");
    EXPECT_EQ(GetQuoted("plain"), "plain");
    // An empty pair of quotes gives an empty value, while a text without quotes comes back whole.
    // With no closing quote the value runs to the end.
    EXPECT_EQ(GetQuoted("a\"\"b"), "");
    EXPECT_EQ(GetQuoted("a\"tail"), "tail");
    std::string v;
    GetQuoted("\"表\"", v);
    EXPECT_EQ(v, "表");
}

TEST(TextUtil, CutThrough) {
    std::string t = "ソ\\a\\b";
    EXPECT_TRUE(CutThrough("\\", t));  // the first "\" after "ソ"
    EXPECT_EQ(t, "a\\b");
    // A failed search leaves the text as it was, so the result must be tested before the rest is
    // used.
    EXPECT_FALSE(CutThrough("z", t));
    EXPECT_EQ(t, "a\\b");
    t = "ABC";
    EXPECT_FALSE(CutThrough("b", t));  // exact
    EXPECT_EQ(t, "ABC");
}

TEST(StrToFixedBuf, KeepsAtMostLengthBytesAndAFinalZero) {
    const std::string text(60, 'x');
    // 50 text bytes, the final zero, and one guard byte to show an overrun.
    char buf[52];
    std::memset(buf, '#', sizeof buf);
    StrToFixedBuf(text, buf, 50);
    EXPECT_EQ(std::string(buf), std::string(50, 'x'));
    EXPECT_EQ(buf[50], '\0');
    EXPECT_EQ(buf[51], '#');  // nothing past length + 1
}

TEST(StrToFixedBuf, ZeroFillsAndNeverSplitsACharacter) {
    char buf[8];
    std::memset(buf, '#', sizeof buf);
    StrToFixedBuf("ab", buf, 6);
    // A length of 6 means 7 bytes written: "ab" and five zeros. The explicit size makes the
    // comparison look past the first zero.
    EXPECT_EQ(std::string(buf, 7), std::string("ab\0\0\0\0\0", 7));
    EXPECT_EQ(buf[7], '#');

    // "aソ" into 2 bytes: "ソ" does not fit whole, so it is left out.
    char small[3] = {'#', '#', '#'};
    StrToFixedBuf("aソ", small, 2);
    EXPECT_EQ(std::string(small, 3), std::string("a\0\0", 3));

    // A lone lead byte at the end of the text is not copied.
    char tail[6];
    StrToFixedBuf("ab\x83", tail, 5);
    EXPECT_STREQ(tail, "ab");

    char field[5];  // a field of 5: 4 bytes of text and the zero
    StrToFixedBuf("表ソ表", field);
    EXPECT_STREQ(field, "表ソ");
    EXPECT_EQ(field[4], '\0');
}

TEST(FitWholeChars, AgreesWithACharacterByCharacterWalk) {
    // Every text of up to five bytes from ASCII, NUL, half-width kana, and
    // bytes that are lead bytes, trail bytes or both, at every limit.
    const unsigned char bytes[] = {'a', 0x00, 0x40, 0x81, 0x9F, 0xA1, 0xE0, 0xFC, 0xFD};
    const std::size_t kinds = sizeof bytes;
    // The slow reference: it returns the bytes of whole characters that fit in the limit, stopping
    // at a NUL or at a lead byte with no partner.
    const auto walk = [](const std::string& text, std::size_t limit) {
        std::size_t i = 0;
        while (i < text.size() && text[i] != '\0') {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            std::size_t n = 1;
            if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
                if (i + 1 >= text.size() || text[i + 1] == '\0') break;
                n = 2;
            }
            // A pair across the limit is left out whole: 'a' 0x81 0x40 at limit 2 gives 1.
            if (i + n > limit) break;
            i += n;
        }
        return i;
    };
    std::size_t texts = 1;
    for (int len = 0; len <= 5; ++len, texts *= kinds) {
        for (std::size_t code = 0; code < texts; ++code) {
            std::string text;
            // The code is read as a base-9 number, lowest digit first. The loop runs on the text's
            // length, not on c, so high zero digits still add 'a': length 2, code 2 gives 0x40
            // 'a'.
            for (std::size_t c = code; text.size() < static_cast<std::size_t>(len); c /= kinds)
                text += static_cast<char>(bytes[c % kinds]);
            for (std::size_t limit = 0; limit <= 6; ++limit)
                ASSERT_EQ(walk(text, limit), FitWholeChars(text, limit)) << len << " " << code << " " << limit;
        }
    }
}

TEST(TextUtil, LowerCaseLeavesDoubleByteCharacters) {
    EXPECT_EQ(JLowerCase("ABCxyzアＡ表"), "abcxyzアＡ表");
    EXPECT_EQ(JLowerCase(""), "");

    std::string s = "Ａa";
    std::size_t pos = 0;
    // The return value is the size of the character handled, and pos moves on by it; 0 means the
    // end. The first flag selects upper case, the second lets full-width letters change too.
    EXPECT_EQ(JChangeCaseChar(s, pos, false, true), 2);
    EXPECT_EQ(JChangeCaseChar(s, pos, true, true), 1);
    EXPECT_EQ(JChangeCaseChar(s, pos, true, true), 0);
    EXPECT_EQ(s, "ａA");
    pos = 0;
    JChangeCaseChar(s, pos, true, false);
    EXPECT_EQ(s, "ａA");
}

TEST(TextUtil, Separators) {
    EXPECT_EQ(AddBackslash("/a"), "/a/");
    EXPECT_EQ(AddBackslash("/a/"), "/a/");
    EXPECT_EQ(AddBackslash(""), "/");
    EXPECT_EQ(AddBackslash("ソ"), "ソ/");  // a trail byte "\" is no separator
    EXPECT_EQ(DelTopBackslash("/a/b"), "a/b");
    EXPECT_EQ(DelTopBackslash("a/b"), "a/b");
    EXPECT_EQ(DelTopBackslash(""), "");
}

TEST(TextUtil, URLToDosPath) {
    EXPECT_EQ(URLToDosPath("/C|/dir/file.htm"), "/dir/file.htm");
    EXPECT_EQ(URLToDosPath("file:///C|/dir/表.htm"), "/dir/表.htm");
    EXPECT_EQ(URLToDosPath("file:///home/a/b.htm"), "/home/a/b.htm");
    EXPECT_EQ(URLToDosPath("FILE://localhost/home/a.htm"), "/home/a.htm");
    EXPECT_EQ(URLToDosPath("/home/a.htm"), "/home/a.htm");
    // A bare drive still gives the root, not an empty path.
    EXPECT_EQ(URLToDosPath("/C|"), "/");
}

TEST(TextUtil, XorStringScramblesAndRestores) {
    const std::string pw = "secret表!";
    const std::string scrambled = XorString(kDefaultXorKey, pw);
    EXPECT_NE(scrambled, pw);
    EXPECT_EQ(XorString(kDefaultXorKey, scrambled), pw);
    std::string back;
    // XOR with the same key twice cancels out, so one function serves both directions.
    XorString(0x5A, XorString(0x5A, pw), back);
    EXPECT_EQ(back, pw);

    // The default key keeps printable ASCII out of the field and line breaks.
    for (int c = 0x20; c < 0x7F; ++c) {
        const unsigned char x = static_cast<unsigned char>(c) ^ kDefaultXorKey;
        EXPECT_GE(x, 0x20) << c;
        EXPECT_LE(x, 0x7F) << c;
    }
}

TEST(TextUtil, PasteToEditTextLimitsWholeCharacters) {
    EXPECT_EQ(PasteToEditText(std::string(300, 'a')), std::string(254, 'a'));
    EXPECT_EQ(PasteToEditText("http://x/"), "http://x/");
    // Characters, not bytes: a double-byte character counts one.
    EXPECT_EQ(PasteToEditText(std::string(253, 'a') + "アb"), std::string(253, 'a') + "ア");
    std::string kana;
    for (int i = 0; i < 300; ++i) kana += "ア";
    EXPECT_EQ(PasteToEditText(kana), kana.substr(0, 2 * 254));
    EXPECT_EQ(PasteToEditText(std::string("ab\0cd", 5)), "ab");
}

TEST(TextUtil, GetEnvValueReturnsTheWholeValue) {
    unsetenv("KEL_TEST_UNSET_VAR");
    EXPECT_EQ(GetEnvValue("KEL_TEST_UNSET_VAR"), "");

    const std::string agent(300, 'u');
    setenv("KEL_TEST_AGENT", agent.c_str(), 1);
    std::string v = "old";
    GetEnvValue("KEL_TEST_AGENT", v);
    EXPECT_EQ(v, agent);

    setenv("KEL_TEST_JA", "\xE6\x97\xA5\xE6\x9C\xAC", 1);  // "日本" in UTF-8
    // The UTF-8 value is converted, so it equals the Shift_JIS literal.
    EXPECT_EQ(GetEnvValue("KEL_TEST_JA"), "日本");
    // 0x93 cannot begin a UTF-8 sequence, so no conversion applies.
    setenv("KEL_TEST_RAW", "\x93\xfa", 1);  // not UTF-8: kept as it is
    EXPECT_EQ(GetEnvValue("KEL_TEST_RAW"), "\x93\xfa");
}

TEST(TextUtil, AddKanmaGroupsTheIntegerPartOnly) {
    // A sign or leading spaces are not counted as digits, so "-123" gets no comma, and a full
    // first group, as in "123456", gets none in front.
    const struct {
        const char* text;
        const char* want;
    } cases[] = {
        {"123", "123"},       {"1234", "1,234"},     {"1234567", "1,234,567"},
        {"-1234", "-1,234"},  {"-123", "-123"},      {"1234.5", "1,234.5"},
        {"-1234567.891", "-1,234,567.891"},          {"0.12345", "0.12345"},
        {"", ""},             {"abc", "abc"},        {"+1000", "+1,000"},
        {"  1234", "  1,234"}, {"123456", "123,456"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddKanma(c.text), c.want) << c.text;
        std::string r;
        AddKanma(c.text, r);
        EXPECT_EQ(r, c.want);
    }
}

TEST(TextUtil, StrToDateTimeYY) {
    TDateTime dt = -1;
    ASSERT_TRUE(StrToDateTimeYY("99/01/02", dt));
    EXPECT_EQ(dt, EncodeDate(1999, 1, 2));
    EXPECT_EQ(StrToDateTimeYY("30/12/31"), EncodeDate(1930, 12, 31));
    // Years 30 and 99 are pinned to the 1900s, while 5 and 29 are compared with whatever
    // ExpandTwoDigitYear gives.
    EXPECT_EQ(StrToDateTimeYY("05/03/04"), EncodeDate(ExpandTwoDigitYear(5), 3, 4));
    EXPECT_EQ(StrToDateTimeYY("29/03/04"), EncodeDate(ExpandTwoDigitYear(29), 3, 4));
    ASSERT_TRUE(StrToDateTimeYY("99/01/02 10:20:30", dt));
    // Date-times are fractional days, so 1e-9 allows under a tenth of a millisecond of rounding.
    EXPECT_NEAR(dt, EncodeDate(1999, 1, 2) + EncodeTime(10, 20, 30), 1e-9);
    dt = 7;
    EXPECT_FALSE(StrToDateTimeYY("no date", dt));
    // A failed parse leaves the old value; the returning form gives 0 instead.
    EXPECT_EQ(dt, 7);
    EXPECT_EQ(StrToDateTimeYY(""), 0);
}

TEST(TextUtil, DiffSecondsCountsDates) {
    EXPECT_EQ(DiffSeconds(EncodeTime(10, 0, 5), EncodeTime(10, 0, 0)), 5);
    EXPECT_EQ(DiffSeconds(EncodeTime(10, 0, 0), EncodeTime(10, 0, 5)), -5);
    EXPECT_EQ(DiffSeconds(EncodeTime(10, 0, 1, 900), EncodeTime(10, 0, 0)), 1);  // truncated
    // -1.5 becomes -1: truncation goes toward zero on both sides, not down to -2.
    EXPECT_EQ(DiffSeconds(EncodeTime(10, 0, 0), EncodeTime(10, 0, 1, 500)), -1);
    // A fetch that started before midnight.
    const TDateTime start = EncodeDate(2024, 1, 1) + EncodeTime(23, 59, 50);
    const TDateTime now = EncodeDate(2024, 1, 2) + EncodeTime(0, 0, 10);
    // Ten seconds on each side of midnight. The times of day alone would give -86380.
    EXPECT_EQ(DiffSeconds(now, start), 20);
    EXPECT_EQ(DiffSeconds(EncodeDate(2024, 1, 2), EncodeDate(2024, 1, 1)), 86400);
}

TEST(TextUtil, MonthNameToNum) {
    EXPECT_EQ(MonthNameToNum("Jan"), 1);
    EXPECT_EQ(MonthNameToNum("dec"), 12);
    EXPECT_EQ(MonthNameToNum("MAY"), 5);
    // Only the three-letter form matches, in any case; 0 means no month.
    EXPECT_EQ(MonthNameToNum("January"), 0);
    EXPECT_EQ(MonthNameToNum(""), 0);
    EXPECT_EQ(MonthNameToNum("Sun"), 0);
    EXPECT_STREQ(kDayNames[0], "Sun");
    EXPECT_STREQ(kDayNames[6], "Sat");
    // The name table counts from 0, so index 11 is the month numbered 12.
    EXPECT_STREQ(kMonthNames[11], "Dec");
}

}  // namespace
