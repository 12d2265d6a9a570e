#pragma once
// Character classes of a Shift_JIS text as one bit mask: the value checks
// decide "digits only", "letters only", "katakana only" and the like by
// comparing the mask with short lists of values. The class of a full-width
// character is the class of its half-width form moved up by eight bits.
#include <string>

enum TCharTypeBits {
    kCtControl = 0x0001,      // codes 0 to 31 and 127
    kCtBlank = 0x0002,        // 0x20
    kCtSymbol = 0x0004,       // ASCII symbols 0x21-0x2F, 0x3A-0x40, 0x5B-0x60, 0x7B-0x7E
    kCtDigit = 0x0008,        // 0 to 9
    kCtLetter = 0x0010,       // letters (A-F and a-f only at the end, see CharTypeMask)
    kCtKanaPunct = 0x0020,    // half-width punctuation 0xA1-0xA5
    kCtKana = 0x0040,         // half-width katakana and marks 0xA6-0xDF
    kCtNumber = 0x0080,       // digits and nothing but digits and hexadecimal letters
    kCtDouble = 0x0100,       // any double-byte character
    kCtZenBlank = 0x0200,     // full-width space
    kCtZenSymbol = 0x0400,    // full-width forms of the ASCII symbols
    kCtZenDigit = 0x0800,     // full-width digits
    kCtZenLetter = 0x1000,    // full-width letters
    kCtZenKanaPunct = 0x2000, // 、。・「」
    kCtZenKana = 0x4000,      // full-width katakana with a half-width form, ゛ ゜ ー
    kCtZenOther = 0x8000,     // any other double-byte character
};

// The OR of the classes of every character of the text (0 for an empty
// text). The letters A-F and a-f add kCtLetter only once the whole text is
// read; when the text held digits and nothing else but such letters,
// kCtNumber is added too. So "0123" gives 136, "ABC" 16, "12AB" 152 and
// "12AZ" 24. kCtDouble is added for every byte that passes the lead-byte test
// and is not the last byte, even when the pair is no character. Bytes
// 0x80-0xA0 and 0xE0-0xFF that start no character belong to no class; a NUL
// byte inside the text is a control character.
int CharTypeMask(const std::string& text);
int CharTypeMask(const char* text);
