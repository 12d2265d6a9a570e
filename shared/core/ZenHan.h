#pragma once
// Width, kana and case conversion of Shift_JIS text: half width to full width
// and back (ASCII, half-width katakana or both), full-width katakana to
// hiragana and back, and the case of the full-width Latin letters.
//
// This unit uses fixed Shift_JIS ranges: lead byte 0x81-0x9F or 0xE0-0xFC,
// trail byte 0x40-0x7E or 0x80-0xFC; a pair is a double-byte character only
// when both tests pass, otherwise the lead byte is a single byte. A character
// code is lead * 256 + trail for a double-byte character, the byte itself
// otherwise.
#include <string>

// Width modes.
enum TZenHanMode { kZhAscii = 1, kZhKana = 2, kZhBoth = 3 };

// Kinds of JisConvert.
enum TJisConvertKind {
    kJcHanToZen = 1,   // half width to full width (with the mode)
    kJcZenToHan = 2,   // full width to half width (with the mode)
    kJcKataToHira = 3, // full-width katakana ァ..ン to hiragana
    kJcHiraToKata = 4, // hiragana ぁ..ん to katakana
    kJcToLower = 5,    // full-width Ａ..Ｚ to ａ..ｚ
    kJcToUpper = 6,    // full-width ａ..ｚ to Ａ..Ｚ
};

// ---- Strings ------------------------------------------------------------------

// Half width to full width: blank, digits, letters and the 32 ASCII symbols
// (mode 1 or 3), half-width punctuation and katakana 0xA1-0xDF (mode 2 or 3).
// A kana of the rows ｶ-ｺ, ｻ-ｿ, ﾀ-ﾄ, ﾊ-ﾎ followed by ﾞ becomes the one voiced
// kana, ﾊ-ﾎ followed by ﾟ the semi-voiced one; any other kana followed by a
// mark (ｳﾞ included) is converted character by character. Double-byte
// characters and every other byte pass unchanged. The whole text is
// converted.
void HanToZen(const std::string& text, int mode, std::string& result);
std::string HanToZen(const std::string& text, int mode);

// Full width to half width: exactly the inverse of HanToZen (a voiced kana
// becomes two bytes). Anything without a half-width form passes unchanged.
// The result is never longer in bytes than the text.
void ZenToHan(const std::string& text, int mode, std::string& result);
std::string ZenToHan(const std::string& text, int mode);

// The dispatcher behind both and the kana and case conversions (see
// TJisConvertKind). The result holds at most `bufSize` - 1 bytes (the
// original buffer keeps one byte for its terminating zero): a character that
// does not fit in what is left is not written, and conversion stops there.
// Another kind, or a buffer size of 0 or less, gives an empty result.
void JisConvert(const std::string& text, int bufSize, int mode, std::string& result, int kind);

// ---- Characters -----------------------------------------------------------------

bool IsSjisLead(unsigned char c);
bool IsSjisTrail(unsigned char c);

// The character code at `p` of a NUL-terminated text: the pair when both
// tests pass, else the single byte; 0 at the end.
unsigned GetSjisCode(const char* p);
// The same at byte `index` of a text (0 at or past its end).
unsigned GetSjisCode(const std::string& text, std::size_t index);

// Appends a code of 256 or more as two bytes (high, low), a smaller code as
// one byte, when it fits in `room` bytes; returns the bytes written (0 when
// it does not fit).
int PutSjisCode(std::string& out, unsigned code, int room);

// code := the full-width code of the half-width byte `c` when `mode` covers
// it, else `c` itself. Returns 2 when `next` was a voicing mark merged into
// the result, else 1.
int HanToZenChar(unsigned& code, unsigned char c, unsigned char next, int mode);

// The half-width form of a full-width code when `mode` covers it: `first`
// alone (second := 0), or a kana byte and ﾞ or ﾟ for a voiced or
// semi-voiced kana. Any other code comes back unchanged: a code of 256 or
// more as its two bytes, a smaller one as one byte.
void ZenToHanChar(unsigned char& first, unsigned char& second, unsigned code, int mode);
