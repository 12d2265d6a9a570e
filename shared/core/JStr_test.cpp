/*
 * Checks the Shift_JIS routines on characters whose trail byte equals an ASCII character, and on a
 * lead byte left alone at the end of a text. The first test confirms that the literals really are
 * Shift_JIS, which the byte counts in the later ones depend on. Functions that advance pointers
 * are called several times on the same variables, so the order of those checks matters. The tests
 * share only two constant strings.
 */
#include "shared/core/JStr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// "ソ" is 0x83 0x5C and "表" 0x95 0x5C: their trail byte is "\".
const std::string kSo = "ソ";
const std::string kHyo = "表";

TEST(JStr, LiteralsAreShiftJis) {
    // An assertion rather than an expectation, because the next lines index the second byte and
    // mean nothing in another encoding.
    ASSERT_EQ(kHyo.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(kHyo[0]), 0x95);
    EXPECT_EQ(kHyo[1], '\\');
    ASSERT_EQ(kSo.size(), 2u);
    EXPECT_EQ(kSo[1], '\\');
    EXPECT_EQ(JLength(kHyo), 1);
}

TEST(JStr, TrailByteNeverMatchesAnAsciiCharacter) {
    EXPECT_EQ(JPos("\\", kSo), 0);
    EXPECT_EQ(JPos("\\", kHyo), 0);
    // The backslash inside "ソ" is passed over, and the real one is the fourth character after "a",
    // "ソ" and "b".
    EXPECT_EQ(JPos("\\", "a" + kSo + "b\\"), 4);
    EXPECT_EQ(JPos(kSo, "x" + kSo), 2);
    // The result is a byte index: "ソ" fills bytes 0 and 1, so the backslash is at 2.
    EXPECT_EQ(JFind("\\", kSo + "\\"), 2u);
    EXPECT_EQ(JFind("\\", kSo), std::string::npos);
    // "@" (0x40) is the trail byte of the full-width space.
    EXPECT_EQ(JPos("@", "　"), 0);
}

TEST(JStr, PosIsExactAndOneBased) {
    EXPECT_EQ(JPos("b", "abc"), 2);
    EXPECT_EQ(JPos("B", "abc"), 0);
    // Two double-byte characters come first, so "c" is character 3 although it is at byte index 4.
    EXPECT_EQ(JPos("c", "アイc"), 3);
    EXPECT_EQ(JPos("", "abc"), 0);
    EXPECT_EQ(JPos("a", ""), 0);
    EXPECT_EQ(JPos("abcd", "abc"), 0);
}

TEST(JStr, CopyTable) {
    struct Case {
        std::string text;
        int start, count;
        std::string want;
    };
    const Case cases[] = {
        {"ABCDE", 0, 2, "AB"},
        {"ABCDE", 1, 2, "AB"},
        {"ABCDE", 2, 10, "BCDE"},
        {"ABCDE", 5, 1, "E"},
        {"ABCDE", 6, 1, ""},
        {"ABCDE", -1, 2, ""},
        {"ABCDE", 1, 0, ""},
        {"ABCDE", 1, -3, ""},
        {"", 1, 1, ""},
        {"aソ表b", 2, 2, "ソ表"},
        {"aソ表b", 3, 1, "表"},
        {"aソ表b", 4, 9, "b"},
        // A lone lead byte at the end is one single-byte character.
        {"a\x83", 2, 1, "\x83"},
        {"ソ\x83", 1, 5, "ソ\x83"},
        {"ソ\x83", 3, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JCopy(c.text, c.start, c.count), c.want) << c.start << "," << c.count;
        // Starts filled, so the rows that return early also prove that the old content is removed.
        std::string out = "junk";
        JCopy(c.text, c.start, c.count, out);
        EXPECT_EQ(out, c.want);
    }
}

TEST(JStr, LengthTable) {
    EXPECT_EQ(JLength(""), 0);
    EXPECT_EQ(JLength("ABC"), 3);
    EXPECT_EQ(JLength("ソ表"), 2);
    EXPECT_EQ(JLength("aソb"), 3);
    EXPECT_EQ(JLength("\x83"), 1);
    EXPECT_EQ(JLength("a\x83"), 2);
    EXPECT_EQ(JLength("ソ\x83"), 2);
    EXPECT_EQ(JStrLen(""), 0);
    EXPECT_EQ(JStrLen("aソ\x83"), 3);
}

TEST(JStr, NextCharPassesALoneLeadByteAsOneByte) {
    const char* text = "ソa\x83";
    const char* p = text;
    EXPECT_EQ(JNextChar(p), 2);
    EXPECT_EQ(JNextChar(p), 1);
    EXPECT_EQ(JNextChar(p), 1);
    // Two bytes for "ソ", one for "a" and one for the lone lead byte make 4. The next call returns
    // 0 and must not move past the terminator.
    EXPECT_EQ(p, text + 4);
    EXPECT_EQ(JNextChar(p), 0);
    EXPECT_EQ(p, text + 4);
}

TEST(JStr, LeadByteAndCharCode) {
    EXPECT_TRUE(JIsLeadByte("ソ"));
    EXPECT_FALSE(JIsLeadByte("\x83"));
    EXPECT_FALSE(JIsLeadByte("A"));
    EXPECT_FALSE(JIsLeadByte("ｱ"));  // half-width katakana is single-byte
    const std::string s = "aソ\x83";
    EXPECT_FALSE(JIsLeadByte(s, 0));
    EXPECT_TRUE(JIsLeadByte(s, 1));
    // Index 3 holds a lead byte, but it is the last byte of the text, so it has nothing to pair
    // with. Index 9 is past the end and gives false as well.
    EXPECT_FALSE(JIsLeadByte(s, 3));
    EXPECT_FALSE(JIsLeadByte(s, 9));
    EXPECT_EQ(JCharCode("ソ"), 0x835Cu);
    EXPECT_EQ(JCharCode("A"), 0x41u);
    EXPECT_EQ(JCharCode("\x83"), 0x83u);
    EXPECT_EQ(JCharCode(""), 0u);
}

TEST(JStr, Blank) {
    EXPECT_TRUE(JIsBlank(" ", 0));
    EXPECT_TRUE(JIsBlank("\t", 0));
    EXPECT_TRUE(JIsBlank("\x7f", 0));
    // An empty text is blank because the terminator has code 0.
    EXPECT_TRUE(JIsBlank("", 0));
    EXPECT_FALSE(JIsBlank("A", 1));
    EXPECT_FALSE(JIsBlank("ソ", 1));
    EXPECT_TRUE(JIsBlank("　", 1));
    EXPECT_FALSE(JIsBlank("　", 0));
    // The flag is compared with 1 and not merely tested for non-zero, so 2 behaves like 0.
    EXPECT_FALSE(JIsBlank("　", 2));
}

TEST(JStr, CopyChar) {
    // Zero-filled because JCopyChar writes no terminator, and the string comparison below needs
    // one.
    char buf[8] = {};
    char* d = buf;
    const char* s = "ソa";
    EXPECT_EQ(JCopyChar(d, s, true), 2);
    EXPECT_EQ(JCopyChar(d, s, false), 1);
    EXPECT_EQ(JCopyChar(d, s, true), 0);
    EXPECT_STREQ(buf, "ソa");
    char one[4] = {};
    d = one;
    s = "ソ";
    // With the flag off only the lead byte is copied, leaving the source in the middle of the
    // character.
    EXPECT_EQ(JCopyChar(d, s, false), 1);
    EXPECT_EQ(d, one + 1);
}

// The same two pointers run through the whole first part: the failed comparison leaves them in
// place, the next passes the letter, and the one after passes "ソ" and reaches the end.
TEST(JStr, CompareChar) {
    const char* a = "aソ";
    const char* b = "Aソ";
    EXPECT_NE(JCompareChar(a, b, false, false), 0);
    EXPECT_EQ(*a, 'a');  // no pointer moved
    EXPECT_EQ(JCompareChar(a, b, true, false), 0);
    EXPECT_EQ(JCompareChar(a, b, false, false), 0);
    EXPECT_EQ(*a, '\0');
    EXPECT_EQ(*b, '\0');
    EXPECT_EQ(JCompareChar(a, b, false, false), 0);  // both at the end

    // "ア" (0x83 0x41) and "ャ" (0x83 0x61) differ only in a trail byte that
    // looks like a letter: never folded.
    const char* x = "ア";
    const char* y = "ャ";
    // 0x41 is less than 0x61, so the result is negative. Folding the trail bytes as letters would
    // make the two characters equal.
    EXPECT_LT(JCompareChar(x, y, true, true), 0);
    EXPECT_EQ(x[0], "ア"[0]);

    const char* e = "";
    const char* f = "b";
    EXPECT_LT(JCompareChar(e, f, false, false), 0);
}

TEST(JStr, StartsWith) {
    const char* t = "ソ表abc";
    // Comparing `const char*` values compares addresses, so the result must be the very pointer
    // passed in.
    EXPECT_EQ(JStartsWith(t, "ソ表a"), t);
    EXPECT_EQ(JStartsWith(t, t), t);
    EXPECT_EQ(JStartsWith(t, "表"), nullptr);
    EXPECT_EQ(JStartsWith("ab", "abc"), nullptr);
    EXPECT_EQ(JStartsWith("abc", ""), nullptr);
    // A named pointer is needed because two separate "" literals need not share one address.
    const char* empty = "";
    EXPECT_EQ(JStartsWith(empty, ""), empty);
}

TEST(JStr, SkipChars) {
    int bytes = -1;
    // Two characters are three bytes here, since "ソ" takes two. A count of 0 then passes all three
    // characters, and a count of 5 stops at the end of "ab".
    EXPECT_EQ(JSkipChars(bytes, "ソab", 2), 2);
    EXPECT_EQ(bytes, 3);
    EXPECT_EQ(JSkipChars(bytes, "ソab", 0), 3);
    EXPECT_EQ(bytes, 4);
    EXPECT_EQ(JSkipChars(bytes, "ab", 5), 2);
    EXPECT_EQ(bytes, 2);
}

TEST(JStr, TrimKeepsInnerBlanks) {
    EXPECT_EQ(JTrim("　a　b　"), "a　b");
    EXPECT_EQ(JTrim(" \t ab c \r\n"), "ab c");
    EXPECT_EQ(JTrim("ソ "), "ソ");
    EXPECT_EQ(JTrim(""), "");
    EXPECT_EQ(JTrim(" 　 "), "");
    const std::string arg = " x ";
    std::string out;
    JTrim(arg, out);
    EXPECT_EQ(out, "x");
    // The input must be unchanged although the trimming itself works in place.
    EXPECT_EQ(arg, " x ");
}

TEST(JStr, TrimBufModes) {
    struct Case {
        const char* text;
        int mode;
        unsigned char fullWidth;
        const char* want;
    };
    const Case cases[] = {
        {"  a b  ", 0, 0, "a b"},
        {"  a b  ", 1, 0, "a b  "},
        {"  a b  ", 2, 0, "  a b"},
        {"  a b  ", 3, 0, "ab"},
        {"　a　b　", 0, 1, "a　b"},
        {"　a　b　", 3, 1, "ab"},
        {"　a　b　", 3, 0, "　a　b　"},
        {"　a　b　", 3, 2, "　a　b　"},
        {"表 ソ ", 3, 1, "表ソ"},
        {"表 ソ ", 2, 1, "表 ソ"},
        {"", 0, 1, ""},
        {"   ", 0, 1, ""},
        {" a ", 7, 1, " a "},
    };
    for (const Case& c : cases) {
        char buf[64];
        // JTrimBuf writes into its argument, so each literal is first copied to a writable buffer,
        // which must hold the longest row and its terminator.
        std::strcpy(buf, c.text);
        EXPECT_EQ(JTrimBuf(buf, c.mode, c.fullWidth), buf);
        EXPECT_STREQ(buf, c.want) << "mode " << c.mode << " text [" << c.text << "]";
    }
}

}  // namespace
