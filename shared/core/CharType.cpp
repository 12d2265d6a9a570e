/*
 * Reports which kinds of characters a Shift_JIS text holds, as flags combined in one mask.
 * CharTypeMask walks the text by character code and lets SingleClass judge codes below 256 and
 * DoubleClass the others. The letters A to F are only noted in `hex` on the way, because whether
 * they belong to a number shows once the whole text is read.
 */
#include "shared/core/CharType.h"

#include <cstring>

#include "platform/encoding/Encoding.h"
#include "shared/core/ZenHan.h"

namespace {

// The full-width forms of the ASCII symbols.
bool IsZenSymbol(unsigned code) {
    static const unsigned short kCodes[] = {
        0x8143, 0x8144, 0x8146, 0x8147, 0x8148, 0x8149, 0x814F, 0x8150, 0x8151, 0x815E, 0x8162,
        0x8165, 0x8166, 0x8168, 0x8169, 0x816A, 0x816D, 0x816E, 0x816F, 0x8170, 0x817B, 0x817C,
        0x8181, 0x8183, 0x8184, 0x818F, 0x8190, 0x8193, 0x8194, 0x8195, 0x8196, 0x8197,
    };
    for (unsigned short c : kCodes)
        if (c == code) return true;
    return false;
}

int DoubleClass(unsigned code) {
    if (code == 0x8140) return kCtZenBlank;
    if (IsZenSymbol(code)) return kCtZenSymbol;
    if (code >= 0x824F && code <= 0x8258) return kCtZenDigit;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A)) return kCtZenLetter;
    switch (code) {
        case 0x8141: case 0x8142: case 0x8145: case 0x8175: case 0x8176:  // 、。・「」
            return kCtZenKanaPunct;
        case 0x838F: case 0x8392: case 0x8393:  // ワ ヲ ン
        case 0x814A: case 0x814B: case 0x815B:  // ゛ ゜ ー
            return kCtZenKana;
    }
    // The codes between ロ and ン that are not listed above, such as 0x8390, fall through to
    // kCtZenOther.
    if (code >= 0x8340 && code <= 0x838D) return kCtZenKana;  // ァ..ロ
    return kCtZenOther;
}

// `hex` is only ever set here, so one flag serves the whole text.
int SingleClass(unsigned char c, bool& hex) {
    if (c < 0x20 || c == 0x7F) return kCtControl;
    if (c == 0x20) return kCtBlank;
    if (c >= '0' && c <= '9') return kCtDigit;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) {
        hex = true;
        return 0;
    }
    if ((c >= 'G' && c <= 'Z') || (c >= 'g' && c <= 'z')) return kCtLetter;
    if (c < 0x7F) return kCtSymbol;
    if (c >= 0xA1 && c <= 0xA5) return kCtKanaPunct;
    if (c >= 0xA6 && c <= 0xDF) return kCtKana;
    // Bytes 0x80 to 0xA0 and those above 0xDF add no flag.
    return 0;
}

}  // namespace

int CharTypeMask(const std::string& text) {
    int mask = 0;
    bool hex = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte that ends the text or stands before a NUL has no partner and does not count
        // as double.
        if (enc::IsLeadByte(c) && i + 1 < text.size() && text[i + 1] != '\0') mask |= kCtDouble;
        const unsigned code = GetSjisCode(text, i);
        if (code < 256) {
            mask |= SingleClass(c, hex);
            i += 1;
        } else {
            mask |= DoubleClass(code);
            i += 2;
        }
    }
    if (hex) {
        // Must come before kCtLetter is added, or the mask could no longer equal kCtDigit. "1A"
        // gives digit, number and letter; "AB" only letter; "1A-" digit, symbol and letter.
        if (mask == kCtDigit) mask |= kCtNumber;
        mask |= kCtLetter;
    } else if (mask == kCtDigit) {
        mask |= kCtNumber;
    }
    return mask;
}

// A null pointer counts as an empty text, whose mask is 0.
int CharTypeMask(const char* text) { return CharTypeMask(std::string(text ? text : "")); }
