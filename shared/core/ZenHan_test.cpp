#include "shared/core/ZenHan.h"

#include <gtest/gtest.h>

namespace {

struct WidthCase {
    const char* half;
    int mode;
    const char* full;
};

}  // namespace

// Pairs that convert both ways.
TEST(ZenHan, WidthRoundTrips) {
    const WidthCase cases[] = {
        {"A1-b", kZhBoth, "Ａ１－ｂ"},
        {"A1-b", kZhAscii, "Ａ１－ｂ"},
        {" !\"#$%&'()*+,-./", kZhAscii, "　！”＃＄％＆’（）＊＋，－．／"},
        {":;<=>?@[\\]^_`{|}~", kZhAscii, "：；＜＝＞？＠［￥］＾＿‘｛｜｝￣"},
        {"09AZaz", kZhAscii, "０９ＡＺａｚ"},
        {"｡｢｣､･ｦｧｯｰｱﾝﾞﾟ", kZhKana, "。「」、・ヲァッーアン゛゜"},
        {"ｶﾞｻﾞﾀﾞﾊﾞﾊﾟﾎﾟ", kZhKana, "ガザダバパポ"},
        {"ｶﾞA", kZhBoth, "ガＡ"},
        // Kanji, hiragana and other double-byte characters stay.
        {"漢字ひらがな表", kZhBoth, "漢字ひらがな表"},
        // Mode isolation: the other kind of character stays as it is.
        {"Aｱ", kZhAscii, "Ａｱ"},
        {"Aｱ", kZhKana, "Aア"},
        {"", kZhBoth, ""},
    };
    for (const WidthCase& c : cases) {
        EXPECT_EQ(HanToZen(c.half, c.mode), c.full) << c.half << " mode " << c.mode;
        EXPECT_EQ(ZenToHan(c.full, c.mode), c.half) << c.half << " mode " << c.mode;
    }
}

TEST(ZenHan, OneWayConversions) {
    // Only the voiceable rows merge a mark; ｳﾞ stays two characters.
    EXPECT_EQ(HanToZen("ｳﾞ", kZhKana), "ウ゛");
    EXPECT_EQ(HanToZen("ｱﾟ", kZhKana), "ア゜");
    EXPECT_EQ(HanToZen("ｶﾟ", kZhKana), "カ゜");
    // ヴ has no half-width form.
    EXPECT_EQ(ZenToHan("ヴ", kZhBoth), "ヴ");
    // Control bytes and bytes that start no character pass both ways.
    const std::string odd("\x01\t\x80\xA0\xFD\xFE\xFF", 7);
    EXPECT_EQ(HanToZen(odd, kZhBoth), odd);
    EXPECT_EQ(ZenToHan(odd, kZhBoth), odd);
    // A lead byte without a valid trail byte is a single byte.
    EXPECT_EQ(HanToZen(std::string("\x82" "1"), kZhBoth), "\x82" "１");
    EXPECT_EQ(HanToZen("A\x82", kZhBoth), "Ａ\x82");
    // ZenToHan of a full-width blank in katakana mode stays.
    EXPECT_EQ(ZenToHan("　ア", kZhKana), "　ｱ");
}

TEST(ZenHan, KanaAndCase) {
    struct Case {
        const char* in;
        int kind;
        const char* out;
    } cases[] = {
        {"ァアミムンヴヵヶ漢A", kJcKataToHira, "ぁあみむんヴヵヶ漢A"},
        {"ぁあみむん漢", kJcHiraToKata, "ァアミムン漢"},
        {"ＡＺａA", kJcToLower, "ａｚａA"},
        {"ａｚＡa", kJcToUpper, "ＡＺＡa"},
    };
    for (const Case& c : cases) {
        std::string out;
        JisConvert(c.in, 100, kZhBoth, out, c.kind);
        EXPECT_EQ(out, c.out) << c.in << " kind " << c.kind;
    }
    std::string out = "x";
    JisConvert("abc", 100, kZhBoth, out, 7);
    EXPECT_EQ(out, "");
    JisConvert("abc", 0, kZhBoth, out, kJcHanToZen);
    EXPECT_EQ(out, "");
    // The buffer keeps one byte for its zero; a character that does not fit
    // is not written.
    JisConvert("ABC", 6, kZhBoth, out, kJcHanToZen);
    EXPECT_EQ(out, "ＡＢ");
    JisConvert("ABC", 7, kZhBoth, out, kJcHanToZen);
    EXPECT_EQ(out, "ＡＢＣ");
}

TEST(ZenHan, CharacterLevel) {
    EXPECT_EQ(GetSjisCode("あ"), 0x82A0u);
    EXPECT_EQ(GetSjisCode(""), 0u);
    EXPECT_EQ(GetSjisCode("\x82\x20"), 0x82u);
    EXPECT_EQ(GetSjisCode(std::string("\x82"), 0), 0x82u);
    unsigned code;
    EXPECT_EQ(HanToZenChar(code, 0xB6, 0xDE, kZhKana), 2);  // ｶﾞ
    EXPECT_EQ(code, 0x834Bu);
    EXPECT_EQ(HanToZenChar(code, 0xB6, 0xDE, kZhAscii), 1);
    EXPECT_EQ(code, 0xB6u);
    unsigned char a, b;
    ZenToHanChar(a, b, 0x8370, kZhKana);  // パ
    EXPECT_EQ(a, 0xCA);
    EXPECT_EQ(b, 0xDF);
    ZenToHanChar(a, b, 0x8370, kZhAscii);
    EXPECT_EQ(a, 0x83);
    EXPECT_EQ(b, 0x70);
    std::string out;
    EXPECT_EQ(PutSjisCode(out, 0x82A0, 1), 0);
    EXPECT_EQ(PutSjisCode(out, 0x82A0, 2), 2);
    EXPECT_EQ(PutSjisCode(out, 'x', 1), 1);
    EXPECT_EQ(out, "あx");
}
