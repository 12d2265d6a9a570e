/*
 * Converts Shift_JIS text one character at a time between half and full width, katakana and
 * hiragana, and upper and lower case. JisConvert drives it: GetSjisCode takes the next character,
 * a converter chosen by kind maps it, and the result is appended if it fits in the room left. The
 * way to full width uses the tables and ranges directly; the way back, HalfOf, searches those same
 * mappings, so a change to a table acts in both directions.
 */
#include "shared/core/ZenHan.h"

#include <cstring>

namespace {

// Full-width forms of the half-width bytes 0xA1..0xDF, in byte order.
const char kKanaFull[] =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
    "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
// The assertion also guards the encoding of the string literals: with three bytes per kana, as in
// UTF-8, the index arithmetic in KanaFull would not hold.
static_assert(sizeof kKanaFull == 63 * 2 + 1, "one double-byte character per byte 0xA1..0xDF");

// Full-width forms of the ASCII symbols.
struct SymbolPair {
    unsigned char half;
    unsigned short full;
};
const SymbolPair kSymbols[] = {
    {0x21, 0x8149}, {0x22, 0x8168}, {0x23, 0x8194}, {0x24, 0x8190}, {0x25, 0x8193},
    {0x26, 0x8195}, {0x27, 0x8166}, {0x28, 0x8169}, {0x29, 0x816A}, {0x2A, 0x8196},
    {0x2B, 0x817B}, {0x2C, 0x8143}, {0x2D, 0x817C}, {0x2E, 0x8144}, {0x2F, 0x815E},
    {0x3A, 0x8146}, {0x3B, 0x8147}, {0x3C, 0x8183}, {0x3D, 0x8181}, {0x3E, 0x8184},
    {0x3F, 0x8148}, {0x40, 0x8197}, {0x5B, 0x816D}, {0x5C, 0x818F}, {0x5D, 0x816E},
    {0x5E, 0x814F}, {0x5F, 0x8151}, {0x60, 0x8165}, {0x7B, 0x816F}, {0x7C, 0x8162},
    {0x7D, 0x8170}, {0x7E, 0x8150},
};

unsigned KanaFull(unsigned char c) {
    // Needs c in 0xA1..0xDF, two table bytes each: 0xB6 gives index 42.
    const unsigned i = (c - 0xA1u) * 2;
    // The casts keep bytes above 0x7F from being sign-extended where char is signed.
    return (static_cast<unsigned char>(kKanaFull[i]) << 8) |
           static_cast<unsigned char>(kKanaFull[i + 1]);
}

// The full-width code of a half-width ASCII byte 0x20..0x7E.
unsigned AsciiFull(unsigned char c) {
    if (c == 0x20) return 0x8140;
    // Digits and letters are contiguous in both sets, so an offset is enough: '5' gives 0x824F + 5
    // = 0x8254.
    if (c >= '0' && c <= '9') return 0x824F + (c - '0');
    if (c >= 'A' && c <= 'Z') return 0x8260 + (c - 'A');
    if (c >= 'a' && c <= 'z') return 0x8281 + (c - 'a');
    for (const SymbolPair& s : kSymbols)
        if (s.half == c) return s.full;
    return c;
}

bool Voiceable(unsigned char c) {  // ｶ-ｺ, ｻ-ｿ, ﾀ-ﾄ, ﾊ-ﾎ
    // The gap 0xC5..0xC9 is the row ﾅ-ﾉ, which has no voiced forms.
    return (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);
}
bool SemiVoiceable(unsigned char c) { return c >= 0xCA && c <= 0xCE; }  // ﾊ-ﾎ

constexpr unsigned char kDakuten = 0xDE;     // ﾞ
constexpr unsigned char kHandakuten = 0xDF;  // ﾟ

// Half-width bytes of a full-width code: one byte (second 0), two for a
// voiced or semi-voiced kana, or none (first 0) when it has no such form.
void HalfOf(unsigned code, int mode, unsigned char& first, unsigned char& second) {
    first = second = 0;
    if (mode & kZhAscii) {
        for (unsigned c = 0x20; c <= 0x7E; ++c) {
            if (AsciiFull(static_cast<unsigned char>(c)) == code) {
                first = static_cast<unsigned char>(c);
                return;
            }
        }
    }
    if (mode & kZhKana) {
        // Tries each half-width kana until its plain, voiced or semi-voiced form equals the code.
        // Shift_JIS puts these side by side: ハ is 0x836E, バ 0x836F and パ 0x8370, hence full + 1
        // and full + 2.
        for (unsigned c = 0xA1; c <= 0xDF; ++c) {
            const unsigned full = KanaFull(static_cast<unsigned char>(c));
            if (full == code) {
                first = static_cast<unsigned char>(c);
                return;
            }
            if (Voiceable(static_cast<unsigned char>(c)) && full + 1 == code) {
                first = static_cast<unsigned char>(c);
                second = kDakuten;
                return;
            }
            if (SemiVoiceable(static_cast<unsigned char>(c)) && full + 2 == code) {
                first = static_cast<unsigned char>(c);
                second = kHandakuten;
                return;
            }
        }
    }
}

// Kinds 3 to 6 on one code.
unsigned KanaCase(unsigned code, int kind) {
    switch (kind) {
        case kJcKataToHira:
            // The offset changes from 0xA1 to 0xA2 because 0x7F is no trail byte: katakana skips
            // from 0x837E to 0x8380, while hiragana runs on from 0x82DD to 0x82DE. So ア 0x8341
            // becomes あ 0x82A0, and ム 0x8380 becomes む 0x82DE.
            if (code >= 0x8340 && code <= 0x837E) return code - 0xA1;
            if (code >= 0x8380 && code <= 0x8393) return code - 0xA2;
            return code;
        case kJcHiraToKata:
            if (code >= 0x829F && code <= 0x82DD) return code + 0xA1;
            if (code >= 0x82DE && code <= 0x82F1) return code + 0xA2;
            return code;
        case kJcToLower:
            return code >= 0x8260 && code <= 0x8279 ? code + 0x21 : code;
        case kJcToUpper:
            return code >= 0x8281 && code <= 0x829A ? code - 0x21 : code;
    }
    return code;
}

}  // namespace

// The gap between the two ranges holds the half-width kana 0xA1..0xDF, so such a byte is not taken
// for a lead.
bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsSjisTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

unsigned GetSjisCode(const char* p) {
    const unsigned char c = static_cast<unsigned char>(p[0]);
    if (c == 0) return 0;
    // p[0] is not zero, so p[1] exists, at worst as the terminating zero, which fails the trail
    // test.
    const unsigned char d = static_cast<unsigned char>(p[1]);
    if (IsSjisLead(c) && IsSjisTrail(d)) return (c << 8) | d;
    return c;
}

unsigned GetSjisCode(const std::string& text, std::size_t index) {
    if (index >= text.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[index]);
    // A lead byte at the very end of the text has no partner and comes back as a single byte.
    if (index + 1 < text.size()) {
        const unsigned char d = static_cast<unsigned char>(text[index + 1]);
        if (IsSjisLead(c) && IsSjisTrail(d)) return (c << 8) | d;
    }
    return c;
}

int PutSjisCode(std::string& out, unsigned code, int room) {
    // The smallest double-byte code is 0x8140, so 256 divides the two sorts without overlap.
    if (code >= 256) {
        if (room < 2) return 0;
        out += static_cast<char>((code >> 8) & 0xFF);
        out += static_cast<char>(code & 0xFF);
        return 2;
    }
    if (room < 1) return 0;
    out += static_cast<char>(code);
    return 1;
}

int HanToZenChar(unsigned& code, unsigned char c, unsigned char next, int mode) {
    code = c;
    if (c >= 0x20 && c <= 0x7E) {
        if (mode & kZhAscii) code = AsciiFull(c);
        return 1;
    }
    if (c >= 0xA1 && c <= 0xDF && (mode & kZhKana)) {
        code = KanaFull(c);
        // ｶ (0xB6) followed by ﾞ gives 0x834A + 1 = 0x834B and uses two bytes. For ｳﾞ the result
        // is 1, and the caller converts the mark on its own in the next round.
        if (next == kDakuten && Voiceable(c)) {
            code += 1;
            return 2;
        }
        if (next == kHandakuten && SemiVoiceable(c)) {
            code += 2;
            return 2;
        }
    }
    return 1;
}

void ZenToHanChar(unsigned char& first, unsigned char& second, unsigned code, int mode) {
    if (code >= 256) {
        HalfOf(code, mode, first, second);
        // A first byte of 0 can mean "no half-width form" because the forms HalfOf finds start at
        // 0x20.
        if (first != 0) return;
        first = static_cast<unsigned char>(code >> 8);
        second = static_cast<unsigned char>(code & 0xFF);
        return;
    }
    first = static_cast<unsigned char>(code);
    second = 0;
}

void JisConvert(const std::string& text, int bufSize, int mode, std::string& result, int kind) {
    result.clear();
    if (bufSize <= 0 || kind < kJcHanToZen || kind > kJcToUpper) return;
    // One byte is set aside for the terminating zero, so a bufSize of 1 gives an empty result.
    int room = bufSize - 1;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && room > 0) {
        const unsigned code = GetSjisCode(text, i);
        const std::size_t len = code >= 256 ? 2 : 1;
        if (kind == kJcHanToZen) {
            // A pair must be copied whole before the half-width step sees it: its trail byte can
            // look like ASCII, as 0x41 ('A') does in ア 0x8341.
            if (len == 2) {
                const int put = PutSjisCode(result, code, room);
                if (put == 0) break;
                room -= put;
                i += 2;
                continue;
            }
            const unsigned char next =
                i + 1 < n ? static_cast<unsigned char>(text[i + 1]) : 0;
            unsigned full;
            const int used = HanToZenChar(full, static_cast<unsigned char>(text[i]), next, mode);
            const int put = PutSjisCode(result, full, room);
            if (put == 0) break;
            room -= put;
            // used may be 2 when a voicing mark was merged; i moves on only after the character
            // has been written.
            i += used;
        } else if (kind == kJcZenToHan) {
            unsigned char a, b;
            ZenToHanChar(a, b, code, mode);
            const int need = b != 0 ? 2 : 1;
            // A voiced kana is written with its mark or not at all: with one byte of room left, ガ
            // stops the conversion instead of leaving a bare ｶ.
            if (need > room) break;
            result += static_cast<char>(a);
            if (b != 0) result += static_cast<char>(b);
            room -= need;
            i += len;
        } else {
            // Single bytes lie below the ranges KanaCase tests, so they pass through unchanged.
            const int put = PutSjisCode(result, KanaCase(code, kind), room);
            if (put == 0) break;
            room -= put;
            i += len;
        }
    }
}

// Buffers are sized so that no character is ever lost: full width needs at
// most twice the bytes, half width at most the same bytes, plus the zero.
void HanToZen(const std::string& text, int mode, std::string& result) {
    JisConvert(text, static_cast<int>(text.size() * 2 + 1), mode, result, kJcHanToZen);
}
std::string HanToZen(const std::string& text, int mode) {
    std::string r;
    HanToZen(text, mode, r);
    return r;
}

void ZenToHan(const std::string& text, int mode, std::string& result) {
    // A voiced kana is the longest case: ガ has two bytes and becomes ｶ and ﾞ, again two.
    JisConvert(text, static_cast<int>(text.size() + 1), mode, result, kJcZenToHan);
}
std::string ZenToHan(const std::string& text, int mode) {
    std::string r;
    ZenToHan(text, mode, r);
    return r;
}
