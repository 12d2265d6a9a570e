#pragma once
// Text, token and date helpers every program is built with, and the small
// helpers of the server programs (environment values, digit grouping). Texts are Shift_JIS; searches are character-wise (JStr.h): a match
// never starts inside a double-byte character. None of these fails loudly:
// failure shows in the result (false, 0 or an empty text).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/core/DateTime.h"

// ---- Tokens and replacing ---------------------------------------------------------

// token := the text of `source` before the first occurrence of `delimiter`,
// source := the text after it. The occurrence is searched character-wise on
// copies whose ASCII letters are lowered (JLowerCase: a trail byte is never
// touched), so the delimiter matches without regard to the case of ASCII
// letters; both parts are cut from the unchanged source. Without an occurrence
// (or with an empty delimiter) token := the whole source and source := empty.
void GetToken(const std::string& delimiter, std::string& source, std::string& token);
std::string GetToken(const std::string& delimiter, std::string& source);

// The lines of a text, each ended by CR LF or LF alone (the end not kept);
// a last line without an end counts, an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& text);

// The TAB fields of a line, in order; a line without TAB is one field (a TAB
// byte is never part of a double-byte character).
std::vector<std::string> SplitTabs(const std::string& line);

// Replaces every occurrence of `find` in `text` by `replace`, scanning left to
// right, exact (case-sensitive) and character-wise. Unchanged when `find` is
// empty or does not occur.
void ReplaceAll(const std::string& find, const std::string& replace, std::string& text);

// The text between the first two double quotes; the whole text when it holds
// no double quote; the text after the quote when it holds only one.
void GetQuoted(const std::string& text, std::string& value);
std::string GetQuoted(const std::string& text);

// When `find` occurs in `text` (exact, character-wise): text := the part after
// its first occurrence, true. Else false and the text unchanged.
bool CutThrough(const std::string& find, std::string& text);

// The bytes of the leading whole characters of `text` that fit in `limit`
// bytes, up to a NUL. A lead byte without its trail byte (at the end of the
// text, or before a NUL) ends the count: it is never copied alone.
std::size_t FitWholeChars(std::string_view text, std::size_t limit);

// Fills `length` + 1 bytes of `buffer` with zeros and copies the text into it:
// at most `length` bytes, whole characters only (a double-byte character that
// would not fit, or a lone lead byte at the end of the text, is left out), so
// the field always ends with a zero byte and never with half a character.
// `buffer` must hold `length` + 1 bytes; a negative length writes nothing.
void StrToFixedBuf(std::string_view text, char* buffer, int length);
// For a fixed character field: length = N - 1.
template <std::size_t N>
void StrToFixedBuf(std::string_view text, char (&field)[N]) {
    static_assert(N >= 1, "a field holds at least its terminating zero");
    StrToFixedBuf(text, field, static_cast<int>(N - 1));
}

// ---- Case -----------------------------------------------------------------------------

// Changes the case of the one character at byte `pos` of `text` (to upper when
// `upper`, else to lower) and moves `pos` past it; returns the bytes passed
// (0 at the end). Single-byte ASCII letters always; double-byte characters
// (the full-width Latin letters) only when `dbcs` is set. A trail byte is
// never taken for a letter.
int JChangeCaseChar(std::string& text, std::size_t& pos, bool upper, bool dbcs);

// The text with its single-byte ASCII letters lower-cased; double-byte
// characters unchanged.
std::string JLowerCase(const std::string& text);

// ---- Paths ------------------------------------------------------------------------------

// The path with "/" appended unless it already ends in "/" (an empty path
// gives "/").
std::string AddBackslash(const std::string& path);
// The path without a leading "/".
std::string DelTopBackslash(const std::string& path);

// A local file reference as the outside world writes it -> a file-system path.
// Linux has no drive letters, so:
//   "file:///dir/f.htm" and "file://localhost/dir/f.htm" -> "/dir/f.htm";
//   the Windows form "/C|/dir/f.htm" (slash, drive letter, "|") -> "/dir/f.htm"
//   (the drive is dropped), also after "file://";
//   any other text comes back unchanged.
std::string URLToDosPath(const std::string& url);

// ---- Scrambling ---------------------------------------------------------------------------

// The system's default key byte for XorString. The key is a setting: readers
// take "XorKey" (section "Setting", Common.ini) and fall back to this value.
// 0x1F keeps printable ASCII within ASCII (never TAB, CR, LF or NUL); only "?"
// turns into a blank and "`" into DEL.
constexpr unsigned char kDefaultXorKey = 0x1F;

// Every byte of the text combined by exclusive-or with `key`: the same call
// with the same key scrambles and unscrambles.
std::string XorString(unsigned char key, const std::string& text);
void XorString(unsigned char key, const std::string& text, std::string& result);

// ---- Clipboard (display-free core of PasteToEdit) ----------------------------------------

// At most this many characters go into the edit box.
constexpr std::size_t kPasteToEditLimit = 254;

// The text that PasteToEdit puts into the edit box, from the clipboard text
// (already Shift_JIS): cut at a NUL byte, then to at most kPasteToEditLimit
// characters, a double-byte character counting as one. The GUI library reads the clipboard and sets
// the box.
std::string PasteToEditText(const std::string& clipboard);

// ---- Environment and numbers ---------------------------------------------------------------

// value := the whole value of the environment variable (converted from UTF-8
// to Shift_JIS; bytes that are not UTF-8 are kept as they are); empty when it
// is not set.
void GetEnvValue(const std::string& name, std::string& value);
std::string GetEnvValue(const std::string& name);

// Groups the digits of the integer part with ",": after optional leading
// blanks and an optional sign, the run of digits is grouped by three from its
// end; everything after the run (a decimal part) is kept unchanged. "1234" ->
// "1,234", "-1234" -> "-1,234", "1234.5" -> "1,234.5", "123" -> "123". A text
// without such a run of digits comes back unchanged.
void AddKanma(const std::string& text, std::string& result);
std::string AddKanma(const std::string& text);

// ---- Dates ---------------------------------------------------------------------------------

// A date text whose year has two digits: when its first character is a digit
// 3 to 9, "19" is put in front; the text is then parsed (TryStrToDateTime), so
// 00 to 29 follow the system's two-digit-year window and 30 to 99 become 1930
// to 1999. "99/01/02" -> 1999/01/02. False (and `out` untouched) when the text
// is no date.
bool StrToDateTimeYY(const std::string& text, TDateTime& out);
// The same, 0 when the text is no date.
TDateTime StrToDateTimeYY(const std::string& text);

// The whole seconds from `b` to `a` (a - b), dates counted, truncated towards
// zero after rounding the difference to milliseconds. For times of day alone
// (date part 0) this is the difference of the times of day.
long long DiffSeconds(TDateTime a, TDateTime b);

// "Jan".."Dec" and "Sun".."Sat".
extern const char* const kMonthNames[12];
extern const char* const kDayNames[7];

// 1 to 12 for "Jan" to "Dec" (any case of ASCII letters); 0 for any other text.
int MonthNameToNum(const std::string& name);
