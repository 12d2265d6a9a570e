#include "shared/core/jconvert.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <vector>

namespace {

const std::string kIn = "\x1B$B";
const std::string kOut = "\x1B(B";

// Collects the log lines of the unit for one test.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        SetJConvertLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { SetJConvertLogSink(nullptr); }
};

std::string DecodeBase64(const std::string& s) {
    static const std::string a =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned v = 0;
    int bits = 0;
    for (char c : s) {
        if (c == '=') break;
        v = (v << 6) | static_cast<unsigned>(a.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((v >> bits) & 0xFF);
        }
    }
    return out;
}

// glibc's SHIFT_JIS -> ISO-2022-JP of one double-byte character: the two JIS
// bytes, or empty when glibc has no such character.
std::string IconvJis(iconv_t cd, unsigned char lead, unsigned char trail) {
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    char out[16];
    char* ip = in;
    char* op = out;
    size_t il = 2, ol = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1)) return "";
    iconv(cd, nullptr, nullptr, &op, &ol);
    std::string r(out, op);
    if (r.size() != 3 + 2 + 3 || r.compare(0, 3, kIn) != 0) return "?";
    return r.substr(3, 2);
}

}  // namespace

TEST(jconvert, EveryJisX0208CharacterAgreesWithIconvAndComesBack) {
    iconv_t cd = iconv_open("ISO-2022-JP", "SHIFT_JIS");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    LogCapture log;
    int known = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string ours = SjisToJis(sjis);
            const std::string theirs = IconvJis(cd, lead, trail);
            if (!theirs.empty()) {
                ++known;
                ASSERT_EQ(ours, kIn + theirs + kOut) << std::hex << lead << " " << trail;
                ASSERT_EQ(JisToSjis(ours), sjis) << std::hex << lead << " " << trail;
                ASSERT_EQ(EucToSjis(SjisToEuc(sjis)), sjis) << std::hex << lead << " " << trail;
            }
            // The NEC special row, the IBM extensions and the user area.
            if (lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xF0) {
                ASSERT_EQ(ours, kIn + "\x22\x2E" + kOut) << std::hex << lead << " " << trail;
            }
        }
    }
    iconv_close(cd);
    EXPECT_GE(known, 6879);
    // ～ ∥ － ￠ ￡ ￢ keep their JIS codes.
    EXPECT_EQ(SjisToJis("～∥"), kIn + "\x21\x41\x21\x42" + kOut);
}

TEST(jconvert, DetectTable) {
    const std::string sjis = "漢字かな";
    struct Case {
        std::string text;
        int code;
    } cases[] = {
        {"", kJcAscii},
        {"plain ascii", kJcAscii},
        {"a" + kIn + "\x24\x22" + kOut, kJcJisNew},
        {"\x1B$@\x24\x22", kJcJisOld},
        {sjis, kJcSjis},
        {"\xB4\xC1\xBB\xFA", kJcEuc},           // 漢字 in EUC-JP
        {"\xA4\xA2\xA4\xA4", kJcEucOrSjis},     // あい in EUC-JP, also ､｢､､
        {"ｱｲｳ", kJcEucOrSjis},
        {sjis + std::string("\0x", 2), kJcBinary},
        {std::string(600, 'a') + sjis + std::string("\0x", 2), kJcSjis},
        {sjis + std::string(600, 'a') + std::string("\0x", 2), kJcSjis},
        {std::string(600, 'a') + std::string("\0x", 2), kJcBinary},
        {std::string("ab\0", 3), kJcAscii},     // the last byte is not looked at
        {"abc\x82", kJcAscii},
        {"ab\xFF" "c", kJcBinary},
    };
    for (const Case& c : cases) EXPECT_EQ(DetectJCode(c.text), c.code) << c.text;
}

TEST(jconvert, ShiftJisToJisReturnsToAscii) {
    LogCapture log;
    struct Case {
        std::string sjis;
        std::string jis;
    } cases[] = {
        {"あ", kIn + "\x24\x22" + kOut},
        {"あ\r\nb", kIn + "\x24\x22" + kOut + "\r\nb"},
        {"ｶﾞ", kIn + "\x25\x2C" + kOut},                    // ガ
        {"ﾊﾟｰ", kIn + "\x25\x51\x21\x3C" + kOut},           // パー
        {"ﾞ", kIn + "\x21\x2B" + kOut},                     // ゛
        {"ｳﾞ", kIn + "\x25\x74" + kOut},                    // ヴ
        {"日本 http://h/~u\\", kIn + "\x46\x7C\x4B\x5C" + kOut + " http://h/~u\\"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SjisToJis(c.sjis), c.jis) << c.sjis;
        EXPECT_EQ(ConvertJCode(c.sjis, kJcJisNew), DetectJCode(c.sjis) == kJcSjis ? c.jis : c.sjis);
    }
    EXPECT_TRUE(log.lines.empty());
    // The link after Japanese text comes back whole.
    EXPECT_EQ(JisToSjis(SjisToJis("日本 http://h/~u")), "日本 http://h/~u");
}

TEST(jconvert, CharactersWithoutJisCodeBecomeGetaAndAreLogged) {
    LogCapture log;
    EXPECT_EQ(SjisToJis("①a"), kIn + "\x22\x2E" + kOut + "a");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("〓"), std::string::npos);
    // A lead byte at the end, or before a byte that is no trail byte.
    EXPECT_EQ(SjisToJis("a\x82"), "a" + kIn + "\x22\x2E" + kOut);
    EXPECT_EQ(SjisToJis("\x82\r\n"), kIn + "\x22\x2E" + kOut + "\r\n");
    EXPECT_EQ(SjisToJis("\x80\xFF"), kIn + "\x22\x2E\x22\x2E" + kOut);
    EXPECT_EQ(SjisToEuc("①"), "\xA2\xAE");
    EXPECT_EQ(EucToJis("\x8F\xB0\xA1"), kIn + "\x22\x2E" + kOut);  // JIS X 0212
    EXPECT_EQ(EucToSjis("a\xA4"), "a〓");
    EXPECT_EQ(log.lines.size(), 7u);
}

TEST(jconvert, ConversionsBetweenTheThreeCodes) {
    LogCapture log;
    const std::string sjis = "漢字テスト abc ｶﾞ\r\n";
    const std::string jis = ConvertJCode(sjis, kJcJisNew);
    const std::string euc = ConvertJCode(sjis, kJcEuc);
    EXPECT_EQ(DetectJCode(jis), kJcJisNew);
    EXPECT_EQ(euc, SjisToEuc(sjis));
    EXPECT_EQ(EucToJis(euc), jis);
    EXPECT_EQ(JisToEuc(jis), SjisToEuc(JisToSjis(jis)));
    // Half-width katakana stay half width through EUC-JP and back.
    EXPECT_EQ(EucToSjis(euc), sjis);
    EXPECT_EQ(ConvertJCode(euc, kJcSjis), sjis);
    EXPECT_EQ(ConvertJCode(jis, kJcSjis), "漢字テスト abc ガ\r\n");
    EXPECT_EQ(ConvertJCode(jis, kJcEuc), JisToEuc(jis));
    // JIS stays JIS: converting twice gives the same bytes.
    EXPECT_EQ(ConvertJCode(jis, kJcJisNew), jis);
    // Undecided, ASCII and other targets pass unchanged.
    EXPECT_EQ(ConvertJCode("ｱｲｳ", kJcJisNew), "ｱｲｳ");
    EXPECT_EQ(ConvertJCode("abc", kJcEuc), "abc");
    EXPECT_EQ(ConvertJCode(sjis, 7), sjis);
    // The old JIS escape is read too.
    EXPECT_EQ(JisToSjis("\x1B$@\x24\x22\x1B(Jx"), "あx");
    // An escape cut off at the end reads nothing past it.
    EXPECT_EQ(JisToSjis(std::string("a\x1B", 2)), "a");
    EXPECT_TRUE(log.lines.empty());
}

TEST(jconvert, Base64) {
    EXPECT_EQ(EncodeBase64("abc"), "YWJj");
    EXPECT_EQ(EncodeBase64("ab"), "YWI=");
    EXPECT_EQ(EncodeBase64("a"), "YQ==");
    EXPECT_EQ(EncodeBase64(""), "");
    EXPECT_EQ(EncodeBase64(std::string("\xFF\xFE\x00\x01" "z", 5)), "//4AAXo=");
}

TEST(jconvert, EncodedWords) {
    EXPECT_EQ(EncodeMimeHeader(""), "");
    EXPECT_EQ(EncodeMimeHeader("テスト"),
              "=?ISO-2022-JP?B?" + EncodeBase64(kIn + "\x25\x46\x25\x39\x25\x48" + kOut) + "?=");
    EXPECT_EQ(EncodeMimeHeader("Hello"), "=?ISO-2022-JP?B?SGVsbG8=?=");

    // A long subject: several words, every line within 76 characters, every
    // word a whole JIS text ending in ASCII, nothing lost.
    std::string subject;
    for (int i = 0; i < 8; ++i) subject += "お知らせ：新しい記事 No." + std::to_string(i) + " ";
    const std::string field = "Subject: ";
    const std::string value = EncodeMimeHeader(subject, static_cast<int>(field.size()));
    const std::string header = field + value;
    std::vector<std::string> lines;
    for (size_t start = 0;;) {
        size_t end = header.find("\r\n", start);
        lines.push_back(header.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    ASSERT_GT(lines.size(), 2u);
    std::string back;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 76u) << lines[i];
        std::string w = i == 0 ? lines[i].substr(field.size()) : lines[i];
        if (i > 0) {
            ASSERT_EQ(w[0], ' ');
            w = w.substr(1);
        }
        ASSERT_EQ(w.compare(0, 16, "=?ISO-2022-JP?B?"), 0) << w;
        ASSERT_EQ(w.substr(w.size() - 2), "?=");
        const std::string jis = DecodeBase64(w.substr(16, w.size() - 18));
        const size_t esc = jis.rfind('\x1B');
        if (esc != std::string::npos) {
            EXPECT_EQ(jis.substr(esc, 3), kOut);
        }
        back += JisToSjis(jis);
    }
    EXPECT_EQ(back, subject);
    // A value that is already JIS gives the same words as its Shift_JIS text.
    EXPECT_EQ(EncodeMimeHeader(SjisToJis(subject), 9), value);
}
