/*
 * Cuts, searches, converts and parses Shift_JIS text for the other programs. Most functions rest
 * on two rules: a trail byte can look like an ASCII letter or sign, so characters are stepped over
 * whole, and bytes are made unsigned before their range is tested. Searches go through JFind, and
 * fixed buffers are filled through FitWholeChars. Where a function has both a form that fills a
 * parameter and one that returns a value, the second calls the first. Apart from the constant name
 * tables, nothing is shared between calls.
 */
#include "shared/core/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/encoding/Encoding.h"
#include "shared/core/JStr.h"

namespace {

// Where plain char is signed, bytes from 0x80 up are negative, and lead-byte and range tests on
// them would go wrong.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithCI(const std::string& s, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (LowerAscii(s[i]) != LowerAscii(prefix[i])) return false;
    }
    return true;
}

}  // namespace

std::size_t FitWholeChars(std::string_view text, std::size_t limit) {
    // A text that fits and holds no NUL is whole but for a lone lead byte at
    // its end. A byte outside the lead range ends a character (a lead byte it
    // cannot be), so the bytes after the last such one pair up as lead and
    // trail: when they are odd in number, the last is a lone lead byte.
    if (text.size() <= limit && std::memchr(text.data(), 0, text.size()) == nullptr) {
        // The run may include trail bytes that also lie in the lead range, so only its parity
        // counts: a run of 4 is two whole characters, a run of 3 ends in a lone lead byte and the
        // result is one less than the size.
        std::size_t run = 0;
        while (run < text.size() && enc::IsLeadByte(U(text[text.size() - 1 - run]))) ++run;
        return text.size() - run % 2;
    }
    // ASCII bytes other than NUL are whole characters of one byte.
    const std::size_t ascii = std::min(text.size(), limit);
    // The unsigned subtraction lets one comparison accept 0x01 to 0x7F: a NUL wraps round to a
    // huge value and stops the scan, as does any byte from 0x80 up. The slower loop below goes on
    // from there.
    std::size_t i = 0;
    while (i < ascii && U(text[i]) - 1U < 0x7FU) ++i;
    while (i < text.size() && text[i] != '\0') {
        std::size_t n = 1;
        if (enc::IsLeadByte(U(text[i]))) {
            if (i + 1 >= text.size() || text[i + 1] == '\0') break;  // a lone lead byte
            n = 2;
        }
        // A double-byte character with one byte of room left ends the count; a later single byte
        // is not pulled forward to fill the gap.
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

// ---- Tokens and replacing ---------------------------------------------------------

void GetToken(const std::string& delimiter, std::string& source, std::string& token) {
    // A delimiter without any byte that looks like an ASCII letter (a TAB, "\\")
    // matches the same in the lowered and the unchanged source: no copies.
    const bool hasLetter = std::any_of(delimiter.begin(), delimiter.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // Lowering changes no lengths, so a position found in the lowered copy is valid in the
    // unchanged source.
    const std::size_t at = hasLetter ? JFind(JLowerCase(delimiter), JLowerCase(source))
                                     : JFind(delimiter, source);
    if (at == std::string::npos) {
        token = source;
        source.clear();
        return;
    }
    // The token must be copied before the erase, which shifts the rest of the source to the front.
    token = source.substr(0, at);
    source.erase(0, at + delimiter.size());
}

std::string GetToken(const std::string& delimiter, std::string& source) {
    std::string token;
    GetToken(delimiter, source, token);
    return token;
}

// The result is built apart from the text, so inserted text is not searched again and a
// replacement may contain `find`. Matches do not overlap: replacing "aa" by "b" in "aaa" gives
// "ba".
void ReplaceAll(const std::string& find, const std::string& replace, std::string& text) {
    std::size_t at = JFind(find, text);
    if (at == std::string::npos) return;
    std::string result;
    std::size_t from = 0;
    while (at != std::string::npos) {
        result.append(text, from, at - from);
        result += replace;
        from = at + find.size();
        at = JFind(find, text, from);
    }
    result.append(text, from, std::string::npos);
    text.swap(result);
}

void GetQuoted(const std::string& text, std::string& value) {
    const std::size_t first = JFind("\"", text);
    if (first == std::string::npos) {
        value = text;
        return;
    }
    // There is no escape sign: the next quote character closes the value, whatever stands before
    // it. For two adjacent quotes the length below is 0 and the value is empty.
    const std::size_t second = JFind("\"", text, first + 1);
    if (second == std::string::npos) {
        value = text.substr(first + 1);
        return;
    }
    value = text.substr(first + 1, second - first - 1);
}

std::string GetQuoted(const std::string& text) {
    std::string value;
    GetQuoted(text, value);
    return value;
}

bool CutThrough(const std::string& find, std::string& text) {
    const std::size_t at = JFind(find, text);
    if (at == std::string::npos) return false;
    text.erase(0, at + find.size());
    return true;
}

void StrToFixedBuf(std::string_view text, char* buffer, int length) {
    if (length < 0 || buffer == nullptr) return;
    // Zeroing length + 1 bytes comes first: at most `length` bytes are copied over them, so the
    // last zero stays as the terminator.
    std::memset(buffer, 0, static_cast<std::size_t>(length) + 1);
    const std::size_t n = FitWholeChars(text, static_cast<std::size_t>(length));
    std::memcpy(buffer, text.data(), n);
}

// ---- Case -----------------------------------------------------------------------------

int JChangeCaseChar(std::string& text, std::size_t& pos, bool upper, bool dbcs) {
    if (pos >= text.size()) return 0;
    if (JIsLeadByte(text, pos)) {
        if (dbcs && U(text[pos]) == 0x82) {
            // Full-width Latin letters: "Ａ".."Ｚ" 0x8260-0x8279, "ａ".."ｚ" 0x8281-0x829A.
            const unsigned char t = U(text[pos + 1]);
            // The two ranges lie 0x21 apart: trail 0x81 becomes 0x60 and 0x9A becomes 0x79. The
            // lead byte 0x82 is the same for both cases.
            if (upper && t >= 0x81 && t <= 0x9A) text[pos + 1] = static_cast<char>(t - 0x21);
            if (!upper && t >= 0x60 && t <= 0x79) text[pos + 1] = static_cast<char>(t + 0x21);
        }
        pos += 2;
        return 2;
    }
    char& c = text[pos];
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    pos += 1;
    return 1;
}

std::string JLowerCase(const std::string& text) {
    // JChangeCaseChar's rule in one pass (whole pages go through here): a
    // double-byte character is kept, a single-byte capital lowered.
    std::string s = text;
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = U(s[i]);
        // The trail byte must be skipped: in 0x83 0x41 the second byte equals "A", and lowering it
        // would make another character. A lead byte at the end or before a NUL counts as a single
        // byte and is kept.
        if (enc::IsLeadByte(c) && i + 1 < n && s[i + 1] != '\0') ++i;
        else if (c >= 'A' && c <= 'Z') s[i] = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// ---- Paths ------------------------------------------------------------------------------

std::string AddBackslash(const std::string& path) {
    // Looking at the last byte alone is enough, as "/" (0x2F) cannot be a trail byte.
    if (!path.empty() && path.back() == '/') return path;
    return path + "/";
}

std::string DelTopBackslash(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path.substr(1);
    return path;
}

std::string URLToDosPath(const std::string& url) {
    std::string s = url;
    if (StartsWithCI(s, "file://")) {
        s.erase(0, 7);
        if (StartsWithCI(s, "localhost/")) s.erase(0, 9);
    }
    const bool driveForm = s.size() >= 3 && s[0] == '/' &&
                           ((s[1] >= 'A' && s[1] <= 'Z') || (s[1] >= 'a' && s[1] <= 'z')) && s[2] == '|';
    if (driveForm) {
        s.erase(0, 3);
        if (s.empty() || s[0] != '/') s.insert(0, "/");
    }
    return s;
}

// ---- Scrambling ---------------------------------------------------------------------------

void XorString(unsigned char key, const std::string& text, std::string& result) {
    // The length is kept, but a byte equal to the key becomes NUL, so the result has to be handled
    // by its size and not as a C string. Key 0 changes nothing.
    result = text;
    for (char& c : result) c = static_cast<char>(U(c) ^ key);
}

std::string XorString(unsigned char key, const std::string& text) {
    std::string result;
    XorString(key, text, result);
    return result;
}

// ---- Clipboard ------------------------------------------------------------------------------

std::string PasteToEditText(const std::string& clipboard) {
    // The limit counts characters while substr needs bytes: 254 double-byte characters take 508
    // bytes. JSkipChars gives the byte count, and passing c_str() ends the text at its first NUL.
    int bytes = 0;
    JSkipChars(bytes, clipboard.c_str(), static_cast<int>(kPasteToEditLimit));
    return clipboard.substr(0, static_cast<std::size_t>(bytes));
}

// ---- Environment and numbers ---------------------------------------------------------------

void GetEnvValue(const std::string& name, std::string& value) {
    // Cleared first, so an unset variable gives an empty text; callers cannot tell it from one
    // that is set but empty.
    value.clear();
    std::string diskName;
    // The environment holds UTF-8 names, so the Shift_JIS name is converted for the lookup; if
    // that fails, its bytes are used as they are.
    if (!enc::ToUtf8(name, diskName)) diskName = name;
    const char* v = std::getenv(diskName.c_str());
    if (v == nullptr) return;
    if (!enc::FromUtf8(v, value)) value = v;
}

std::string GetEnvValue(const std::string& name) {
    std::string value;
    GetEnvValue(name, value);
    return value;
}

void AddKanma(const std::string& text, std::string& result) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // No digit follows the blanks and sign, as in "abc", "-" or "- 5", so there is nothing to
    // group.
    if (end == i) {
        result = text;
        return;
    }
    std::string out = text.substr(0, i);
    for (std::size_t p = i; p < end; ++p) {
        out += text[p];
        // Commas depend on the digits still to come, not on those written: in "1234567" they
        // follow the "1" (6 left) and the "4" (3 left), giving "1,234,567". The last digit has 0
        // left and gets none.
        const std::size_t after = end - p - 1;
        if (after > 0 && after % 3 == 0) out += ',';
    }
    out.append(text, end, std::string::npos);
    // The output is swapped in only when complete, so `result` may be the same string as `text`.
    result.swap(out);
}

std::string AddKanma(const std::string& text) {
    std::string result;
    AddKanma(text, result);
    return result;
}

// ---- Dates ---------------------------------------------------------------------------------

bool StrToDateTimeYY(const std::string& text, TDateTime& out) {
    std::string s = text;
    // The test sees only the first character: "2024/01/02" starts with 2 and is parsed as it
    // stands. The prefix goes into a copy, so the caller's text is kept.
    if (!s.empty() && s[0] >= '3' && s[0] <= '9') s.insert(0, "19");
    return TryStrToDateTime(s, out);
}

// A text that parses to the value 0 looks the same as a failure here; the form returning bool
// tells them apart.
TDateTime StrToDateTimeYY(const std::string& text) {
    TDateTime dt = 0;
    if (!StrToDateTimeYY(text, dt)) return 0;
    return dt;
}

long long DiffSeconds(TDateTime a, TDateTime b) {
    // A day has 86400000 milliseconds. Day fractions are inexact in a double, so a difference of
    // one second may come out slightly short; rounding first keeps the division from cutting it to
    // 0. A difference of -1500 ms gives -1.
    const long long ms = std::llround((a - b) * 86400000.0);
    return ms / 1000;
}

// The header's extern declarations give these const arrays external linkage. The order matters:
// MonthNameToNum returns the index plus 1.
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

int MonthNameToNum(const std::string& name) {
    // With the length fixed at 3, the prefix test below compares the whole name, so "March" gives
    // 0 and "MAR" gives 3.
    if (name.size() != 3) return 0;
    for (int m = 0; m < 12; ++m) {
        if (StartsWithCI(name, kMonthNames[m])) return m + 1;
    }
    return 0;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // Stopping at the size means a final line end adds no empty line: "a\n" gives one line, while
    // "a\n\nb" gives three, the middle one empty.
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // Only one CR is removed, and only directly before the line end or the end of the text;
        // others stay in the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // The loop adds a field before it looks for the end, so an empty line gives one empty field.
    // After a closing TAB, `start` equals the size, which substr accepts: "a\t" gives "a" and an
    // empty field.
    for (;;) {
        std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}
