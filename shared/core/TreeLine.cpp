#include "shared/core/TreeLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "shared/core/NumConv.h"
#include "shared/core/TextUtil.h"

TArCommon ZeroRecord() {
    TArCommon r;
    std::memset(&r, 0, sizeof r);
    return r;
}

std::string TreeLineDate(TDateTime dt) {
    if (dt == 0) return "1899/12/30";
    const double frac = dt - std::floor(dt);
    // Less than half a second past midnight counts as midnight.
    if (frac * 86400.0 < 0.5 || frac * 86400.0 > 86399.5) return FormatDateTime("yyyy/mm/dd", dt);
    return FormatDateTime("yyyy/mm/dd hh:nn:ss", dt);
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\t\r\n") != std::string::npos; }

namespace {

// The longest line: the fixed fields with numbers of any size, a date, the
// six texts at their widths and the TABs.
constexpr std::size_t kLineMax = 512;

// "00" to "99".
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The last `width` (2 or 4) decimal digits of v, zero-padded.
char* PutDigits(char* p, unsigned v, int width) {
    for (int k = width - 2; k >= 0; k -= 2) {
        std::memcpy(p + k, kPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    return p + width;
}

char* PutNumber(char* p, long long n) {
    if (n >= 0 && n <= 9) {
        *p = static_cast<char>('0' + n);
        return p + 1;
    }
    return std::to_chars(p, p + 24, n).ptr;
}

char* PutText(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// The date field as TreeLineDate writes it.
char* PutDate(char* p, TDateTime dt) {
    if (dt == 0) return PutText(p, "1899/12/30");
    int y, m, d, h, n, sec, ms;
    DecodeDateTime(dt, y, m, d, h, n, sec, ms);
    if (y < 0 || y > 9999) return PutText(p, TreeLineDate(dt));
    p = PutDigits(p, static_cast<unsigned>(y), 4);
    *p++ = '/';
    p = PutDigits(p, static_cast<unsigned>(m), 2);
    *p++ = '/';
    p = PutDigits(p, static_cast<unsigned>(d), 2);
    const double frac = dt - std::floor(dt);
    if (frac * 86400.0 < 0.5 || frac * 86400.0 > 86399.5) return p;
    *p++ = ' ';
    p = PutDigits(p, static_cast<unsigned>(h), 2);
    *p++ = ':';
    p = PutDigits(p, static_cast<unsigned>(n), 2);
    *p++ = ':';
    return PutDigits(p, static_cast<unsigned>(sec), 2);
}

// Eight bytes at a time: fields are scanned for TAB, CR, LF and NUL a word
// at a time (a set high bit in the result marks a matching byte; the lowest
// one is exact).
constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHighs = 0x8080808080808080ULL;

inline std::uint64_t Word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

inline std::uint64_t ZeroBytes(std::uint64_t x) { return (x - kOnes) & ~x & kHighs; }

inline std::uint64_t ByteIs(std::uint64_t w, unsigned char b) { return ZeroBytes(w ^ (kOnes * b)); }

// The first TAB in [p, end), or end.
const char* FindTab(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        const std::uint64_t t = ByteIs(Word(p), '\t');
        if (t) return p + (__builtin_ctzll(t) >> 3);
    }
    while (p != end && *p != '\t') ++p;
    return p;
}

// Writes the line (without its end) into `buf` of kLineMax bytes: its
// length, or 0 with the field named in `message` when a text holds TAB, CR
// or LF.
std::size_t WriteLine(char* buf, const TArCommon& rec, int position, int parentPosition, std::string& message) {
    char* p = buf;
    if (position >= 0 && position <= 9999) {
        p = PutDigits(p, static_cast<unsigned>(position), 4);
    } else if (position >= 0) {
        p = PutNumber(p, position);
    } else {
        std::string pos;
        AppendZeroPad(pos, position, 4);
        p = PutText(p, pos);
    }
    *p++ = '\t';
    if (rec.AcFolder) *p++ = '1';
    *p++ = '\t';
    if (rec.AcINFO) *p++ = '1';
    for (long long n : {static_cast<long long>(rec.AcType), static_cast<long long>(rec.AcRenban),
                        static_cast<long long>(rec.AcExtent), static_cast<long long>(parentPosition),
                        static_cast<long long>(rec.AcRootNo)}) {
        *p++ = '\t';
        p = PutNumber(p, n);
    }
    *p++ = '\t';
    p = PutDate(p, rec.AcYMD);
    const char* const names[6] = {"user", "name", "path", "title", "comment", "page"};
    const char* const texts[6] = {rec.AcUser, rec.AcName, rec.AcPath, rec.AcTitle, rec.AcComment, rec.AcPage};
    const std::size_t widths[6] = {sizeof rec.AcUser, sizeof rec.AcName, sizeof rec.AcPath,
                                   sizeof rec.AcTitle, sizeof rec.AcComment, sizeof rec.AcPage};
    for (int i = 0; i < 6; ++i) {
        *p++ = '\t';
        // A field ends at its NUL, at the latest at its last byte.
        const char* t = texts[i];
        const std::size_t width = widths[i];
        std::size_t k = 0;
        // Whole words are copied; in the first word with a NUL, TAB, CR or
        // LF the lowest flagged byte is the first such byte.
        bool ended = false;
        for (; k + 8 <= width; k += 8) {
            const std::uint64_t w = Word(t + k);
            std::memcpy(p, &w, sizeof w);
            const std::uint64_t stop = ZeroBytes(w) | ByteIs(w, '\t') | ByteIs(w, '\r') | ByteIs(w, '\n');
            if (!stop) {
                p += 8;
                continue;
            }
            const std::size_t before = __builtin_ctzll(stop) >> 3;
            p += before;
            k += before;
            ended = t[k] == '\0';
            break;
        }
        for (; !ended && k < width; ++k) {
            const unsigned char c = static_cast<unsigned char>(t[k]);
            if (c <= '\r') {
                if (c == '\0') break;
                if (c == '\t' || c == '\r' || c == '\n') {
                    message = std::string("TAB/改行を含む") + names[i] + ": " + std::string(t, ::strnlen(t, width));
                    return 0;
                }
            }
            *p++ = static_cast<char>(c);
        }
    }
    return static_cast<std::size_t>(p - buf);
}

// A field of decimal digits with an optional "-", as StrToIntDef reads it.
inline int FieldInt(std::string_view v, int def) {
    if (v.size() == 1 && static_cast<unsigned>(v[0]) - '0' <= 9) return v[0] - '0';
    const std::size_t neg = !v.empty() && v[0] == '-';
    if (v.size() <= neg || v.size() - neg > 9) return StrToIntDef(v, def);
    int n = 0;
    for (std::size_t i = neg; i < v.size(); ++i) {
        const unsigned c = static_cast<unsigned>(v[i]) - '0';
        if (c > 9) return StrToIntDef(v, def);
        n = n * 10 + static_cast<int>(c);
    }
    return neg ? -n : n;
}

bool TwoDigits(const char* s, int& v) {
    const unsigned a = static_cast<unsigned>(s[0]) - '0', b = static_cast<unsigned>(s[1]) - '0';
    if (a > 9 || b > 9) return false;
    v = static_cast<int>(a * 10 + b);
    return true;
}

// The date field: "yyyy/mm/dd" and "yyyy/mm/dd hh:nn:ss" read directly,
// every other form through TryStrToDateTime; 0 when it is no date.
TDateTime FieldDate(std::string_view v) {
    if (v == "1899/12/30") return 0;
    const char* s = v.data();
    int yh, yl, m, d, h = 0, n = 0, sec = 0;
    const bool plain = (v.size() == 10 || (v.size() == 19 && s[10] == ' ' && s[13] == ':' && s[16] == ':' &&
                                           TwoDigits(s + 11, h) && TwoDigits(s + 14, n) && TwoDigits(s + 17, sec))) &&
                       s[4] == '/' && s[7] == '/' && TwoDigits(s, yh) && TwoDigits(s + 2, yl) && TwoDigits(s + 5, m) &&
                       TwoDigits(s + 8, d);
    TDateTime date = 0, time = 0;
    if (!plain) return TryStrToDateTime(std::string(v), date) ? date : 0;
    if (!TryEncodeDate(yh * 100 + yl, m, d, date) || !TryEncodeTime(h, n, sec, 0, time)) return 0;
    return date + time;
}

// A text field cut at its width with whole characters (StrToFixedBuf on a
// zero-filled field).
template <std::size_t N>
void FieldText(std::string_view v, char (&field)[N]) {
    if (!v.empty()) std::memcpy(field, v.data(), FitWholeChars(v, N - 1));
}

}  // namespace

bool FormatTreeLine(const TArCommon& rec, int position, int parentPosition, std::string& line,
                    std::string& message) {
    char buf[kLineMax];
    const std::size_t n = WriteLine(buf, rec, position, parentPosition, message);
    if (n == 0) return false;
    line.assign(buf, n);
    return true;
}

bool AppendTreeLine(std::string& data, const TArCommon& rec, int position, int parentPosition,
                    std::string& message) {
    char buf[kLineMax + 2];
    std::size_t n = WriteLine(buf, rec, position, parentPosition, message);
    if (n == 0) return false;
    buf[n++] = '\r';
    buf[n++] = '\n';
    data.append(buf, n);
    return true;
}

bool ParseTreeLine(std::string_view line, TArCommon& rec, int& position, int& parentPosition, bool zeroed) {
    if (!zeroed) std::memset(&rec, 0, sizeof rec);
    position = -1;
    parentPosition = -1;
    if (line.empty()) return false;
    const char* at = line.data();
    const char* const end = at + line.size();
    bool more = true;
    // The next field, while the line has one.
    const auto next = [&](std::string_view& v) {
        if (!more) return false;
        const char* const tab = FindTab(at, end);
        v = std::string_view(at, static_cast<std::size_t>(tab - at));
        more = tab != end;
        at = tab + 1;
        return true;
    };
    std::string_view v;
    if (next(v)) position = FieldInt(v, -1);
    if (next(v)) rec.AcFolder = v == "1";
    if (next(v)) rec.AcINFO = v == "1";
    if (next(v)) rec.AcType = FieldInt(v, 0);
    if (next(v)) rec.AcRenban = FieldInt(v, 0);
    if (next(v)) rec.AcExtent = FieldInt(v, 0);
    if (next(v)) parentPosition = FieldInt(v, 0);
    if (next(v)) rec.AcRootNo = FieldInt(v, 0);
    if (next(v)) rec.AcYMD = FieldDate(v);
    if (next(v)) FieldText(v, rec.AcUser);
    if (next(v)) FieldText(v, rec.AcName);
    if (next(v)) FieldText(v, rec.AcPath);
    if (next(v)) FieldText(v, rec.AcTitle);
    if (next(v)) FieldText(v, rec.AcComment);
    if (next(v)) FieldText(v, rec.AcPage);
    return true;
}
