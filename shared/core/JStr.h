#pragma once
// Shift_JIS (code page 932) string routines: stepping over characters,
// counting, comparing, taking substrings by character position, finding a
// substring and trimming blanks. A character is one byte, or a lead byte
// (0x81-0x9F, 0xE0-0xFC) followed by a byte that is not NUL; a lead byte right
// before the end of the text counts as a single-byte character. Character
// positions count characters, not bytes, and start at 1.
//
// Two kinds of argument occur, as in the system: a pointer into a
// NUL-terminated buffer, and a std::string (length-counted; there the end of
// the string plays the part of the NUL).
#include <cstddef>
#include <string>

// ---- One character at a pointer -------------------------------------------------

// True when the byte at `p` is a lead byte and the byte after it is not NUL.
bool JIsLeadByte(const char* p);
// The same for the byte at `index` (0-based) of a text: true when it is a lead
// byte and is not the last byte of the text (nor followed by a NUL byte).
bool JIsLeadByte(const std::string& text, std::size_t index);

// Lead byte * 256 + trail byte for a double-byte character, the byte itself for
// a single-byte one, 0 at the end of the text.
unsigned JCharCode(const char* p);

// The full-width space (code 0x8140).
constexpr unsigned kJFullWidthSpace = 0x8140;

// True for a character whose code is 0 to 32 or 127 (so also at the end of the
// text); the full-width space counts only when `fullWidth` is exactly 1.
bool JIsBlank(const char* p, unsigned char fullWidth);

// Advances `p` over one character. Returns the bytes passed: 2, 1, or 0 at the
// end (where `p` stays).
int JNextChar(const char*& p);

// Copies one character from `src` to `dst` (both two bytes only when `dbcs` is
// set and `src` is at a double-byte character; else one byte) and advances
// both. Returns the bytes copied, 0 at the end of `src` (nothing written).
int JCopyChar(char*& dst, const char*& src, bool dbcs);

// Compares the characters at `a` and `b`. 0 when they are equal, and then both
// pointers are advanced over their character; otherwise a negative or positive
// value and neither pointer moves. Bytes compare as unsigned values (there is
// no locale on Linux): single-byte characters ignore the case of ASCII letters
// when `ignoreCase` is set; two double-byte characters are compared byte for
// byte and never folded (the comparison rule of CompareText.h), so
// `ignoreCaseDbcs` changes nothing. At the end of either text the result is
// the difference of the two current bytes (0 when both end).
int JCompareChar(const char*& a, const char*& b, bool ignoreCase, bool ignoreCaseDbcs);

// `text` when `prefix` is a character-wise, case-sensitive prefix of it, else
// nullptr. An empty prefix is a prefix only of an empty text.
const char* JStartsWith(const char* text, const char* prefix);

// Passes up to `count` characters of `text` (all of them when `count` is 0 or
// less). Returns the characters passed and sets `bytes` to the bytes passed.
int JSkipChars(int& bytes, const char* text, int count);

// ---- Texts ------------------------------------------------------------------------

// The part of `text` from character `start` (1-based; 0 counts as 1) of at
// most `count` characters, a double-byte character never split. Empty for an
// empty text, a negative start, a count of 0 or less, or a start past the end.
void JCopy(const std::string& text, int start, int count, std::string& result);
std::string JCopy(const std::string& text, int start, int count);

// The number of characters of the text (0 for an empty text).
int JLength(const std::string& text);
// The number of characters of a NUL-terminated text.
int JStrLen(const char* p);

// The 1-based character position of the first occurrence of `sub` in `text`,
// exact (case-sensitive); 0 when either is empty or `sub` does not occur. A
// match starts only at a character boundary: the trail byte of a double-byte
// character never matches a single-byte character.
int JPos(const std::string& sub, const std::string& text);
// The same, as a byte index of `text`; std::string::npos when there is none.
// `from` (a byte index at a character boundary) is where the search starts.
std::size_t JFind(const std::string& sub, const std::string& text, std::size_t from = 0);

// `text` without leading and trailing blanks (JIsBlank, the full-width space
// counting as blank); inner blanks stay.
void JTrim(const std::string& text, std::string& result);
std::string JTrim(const std::string& text);

// Modes of JTrimBuf.
enum JTrimMode { kJTrimBoth = 0, kJTrimLeft = 1, kJTrimRight = 2, kJTrimAll = 3 };

// Removes blanks (JIsBlank with `fullWidth`) from the NUL-terminated buffer in
// place and returns it: mode 0 leading and trailing, 1 leading only, 2
// trailing only, 3 every blank anywhere. Any other mode leaves the buffer
// unchanged.
char* JTrimBuf(char* buffer, int mode, unsigned char fullWidth);
