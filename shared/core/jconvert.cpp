/*
 * Guesses the code of Japanese text and converts it between Shift_JIS, EUC-JP and JIS, one
 * character at a time. The JIS row and cell pair is the common form: EUC-JP is that pair with the
 * high bits set, and Shift_JIS is reached by arithmetic. JIS output goes through JisWriter and JIS
 * input through WalkJis, which keep track of the escape mode. ConvertJCode picks a converter from
 * the detected code, and EncodeMimeHeader brings its value to Shift_JIS before splitting it. Lost
 * characters are counted per call and reported through one shared log sink.
 */
#include "shared/core/jconvert.h"

#include <cstdio>

#include "platform/encoding/Encoding.h"
#include "shared/core/LogSink.h"
#include "shared/core/ZenHan.h"

namespace {

TLogSink gSink;

void Log(const std::string& line) { gSink.Write(line); }

constexpr char kEsc = 0x1B;
const char kToTwo[] = "\x1B$B";
const char kToOne[] = "\x1B(B";
constexpr unsigned char kGetaJ1 = 0x22, kGetaJ2 = 0x2E;  // 〓 in JIS X 0208

// Without the cast, bytes from 0x80 up would be negative where char is signed, and range tests
// such as c >= 0xA1 would fail.
unsigned char Byte(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// Takes the row byte, not the row number: 0x30 is row 16 and passes, 0x2D is row 13 and does not.
bool IsJisRow(unsigned char j1) {
    const int row = j1 - 0x20;
    return (row >= 1 && row <= 8) || (row >= 16 && row <= 84);
}

// Counts the characters that had no JIS X 0208 code, for one log line per
// conversion.
struct Substitutions {
    int count = 0;
    unsigned first = 0;
    void Add(unsigned code) {
        // The first lost code is kept for the log line; later ones only raise the count.
        if (count++ == 0) first = code;
    }
    // Kept apart from the counting so that a caller can convert on trial and never report, as
    // EncodeMimeHeader does.
    void Report(const char* routine) const {
        if (count == 0) return;
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s: JIS X 0208 にない文字 %d 個を 〓 にしました (最初 0x%X)",
                      routine, count, first);
        Log(buf);
    }
};

// Writes JIS: escapes are written only when the mode changes.
class JisWriter {
public:
    // Writes straight into the caller's string, which must outlive the writer. End has to be the
    // last call, or the text may finish in two-byte mode.
    explicit JisWriter(std::string& out) : out_(out) {}
    void Single(unsigned char c) {
        if (two_) {
            out_ += kToOne;
            two_ = false;
        }
        out_ += static_cast<char>(c);
    }
    void Pair(unsigned char j1, unsigned char j2) {
        if (!two_) {
            out_ += kToTwo;
            two_ = true;
        }
        out_ += static_cast<char>(j1);
        out_ += static_cast<char>(j2);
    }
    void End() {
        if (two_) out_ += kToOne;
        // A second End, or a Single after it, then adds no further escape.
        two_ = false;
    }

private:
    std::string& out_;
    bool two_ = false;
};

// A half-width katakana byte (with the byte after it, 0 when there is none)
// as a full-width JIS pair; returns the half-width bytes used (1 or 2).
int KanaToJis(unsigned char k, unsigned char next, unsigned char& j1, unsigned char& j2) {
    unsigned code;
    int used;
    // HanToZenChar does not merge a voicing mark into ｳ, so this pair is handled here. 0x8394
    // becomes the JIS pair 0x25 0x74.
    if (k == 0xB3 && next == 0xDE) {  // ｳﾞ -> ヴ
        code = 0x8394;
        used = 2;
    } else {
        // For ｶﾞ (0xB6 0xDE) this gives 0x834B and 2; for a kana without a fitting mark it gives
        // 1, and the next byte is left for the caller.
        used = HanToZenChar(code, k, next, kZhKana);
    }
    SjisToJisPair(static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF), j1, j2);
    return used;
}

// The counter comes from the caller, who decides whether the losses are logged.
std::string SjisToJisImpl(const std::string& s, Substitutions& subs) {
    std::string out;
    JisWriter w(out);
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = Byte(s, i);
        unsigned char j1, j2;
        if (c < 0x80) {
            w.Single(c);
            i += 1;
        } else if (c >= 0xA1 && c <= 0xDF) {
            i += KanaToJis(c, i + 1 < n ? Byte(s, i + 1) : 0, j1, j2);
            w.Pair(j1, j2);
        } else if (i + 1 < n && IsSjisLead(c) && IsSjisTrail(Byte(s, i + 1))) {
            if (SjisToJisPair(c, Byte(s, i + 1), j1, j2)) {
                w.Pair(j1, j2);
            } else {
                // A well-formed pair outside the JIS X 0208 rows, such as ① (0x8740, row 13), is
                // used up whole and gives one 〓, not two.
                subs.Add((c << 8) | Byte(s, i + 1));
                w.Pair(kGetaJ1, kGetaJ2);
            }
            i += 2;
        } else {  // a byte that starts no character
            // Just this byte is replaced and the next one is read afresh, so a lead byte cut off
            // before CR LF does not swallow the line end.
            subs.Add(c);
            w.Pair(kGetaJ1, kGetaJ2);
            i += 1;
        }
    }
    w.End();
    return out;
}

std::string EucToJisImpl(const std::string& s, Substitutions& subs) {
    std::string out;
    JisWriter w(out);
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto isEuc = [](unsigned char b) { return b >= 0xA1 && b <= 0xFE; };
    while (i < n) {
        const unsigned char c = Byte(s, i);
        unsigned char j1, j2;
        if (c < 0x80) {
            w.Single(c);
            i += 1;
        } else if (c == 0x8E && i + 1 < n && Byte(s, i + 1) >= 0xA1 && Byte(s, i + 1) <= 0xDF) {
            // In EUC-JP a voicing mark has its own 0x8E prefix, so the mark of the kana at i + 1
            // stands at i + 3. A merged kana and mark therefore take four bytes, an unmerged kana
            // two.
            const unsigned char next = i + 3 < n && Byte(s, i + 2) == 0x8E ? Byte(s, i + 3) : 0;
            const int used = KanaToJis(Byte(s, i + 1), next, j1, j2);
            w.Pair(j1, j2);
            i += used == 2 ? 4 : 2;
        } else if (c == 0x8F && i + 2 < n && isEuc(Byte(s, i + 1)) && isEuc(Byte(s, i + 2))) {
            // JIS X 0212 has no place in ISO-2022-JP.
            subs.Add((c << 16) | (Byte(s, i + 1) << 8) | Byte(s, i + 2));
            w.Pair(kGetaJ1, kGetaJ2);
            i += 3;
        } else if (isEuc(c) && i + 1 < n && isEuc(Byte(s, i + 1))) {
            // Dropping the high bits gives the JIS pair: あ is 0xA4 0xA2 here and 0x24 0x22 in JIS.
            j1 = c & 0x7F;
            j2 = Byte(s, i + 1) & 0x7F;
            if (IsJisRow(j1)) {
                w.Pair(j1, j2);
            } else {
                subs.Add((c << 8) | Byte(s, i + 1));
                w.Pair(kGetaJ1, kGetaJ2);
            }
            i += 2;
        } else {
            subs.Add(c);
            w.Pair(kGetaJ1, kGetaJ2);
            i += 1;
        }
    }
    w.End();
    return out;
}

// Walks JIS text: calls single(byte) for single-byte text and pair(j1, j2)
// for two-byte text; bytes of two-byte text that form no pair go to single.
template <class Single, class Pair>
void WalkJis(const std::string& s, Single single, Pair pair) {
    const std::size_t n = s.size();
    bool two = false;
    std::size_t i = 0;
    // Blank and control bytes lie outside this range, so a line end inside two-byte text goes to
    // single and does not become half of a pair.
    auto isJ = [](unsigned char b) { return b >= 0x21 && b <= 0x7E; };
    while (i < n) {
        const unsigned char c = Byte(s, i);
        if (c == kEsc) {
            if (i + 1 < n) {
                // The second byte alone sets the mode, so ESC $ @ works like ESC $ B and ESC ( J
                // like ESC ( B.
                if (s[i + 1] == '$') two = true;
                else if (s[i + 1] == '(') two = false;
            }
            // An escape counts as three bytes. When the text ends inside one, i passes n and the
            // loop stops without reading further.
            i += 3;
        } else if (two && isJ(c) && i + 1 < n && isJ(Byte(s, i + 1))) {
            pair(c, Byte(s, i + 1));
            i += 2;
        } else {
            // The mode is passed along because JisToEuc treats a stray byte of two-byte text
            // differently from plain ASCII.
            single(c, two);
            i += 1;
        }
    }
}

}  // namespace

void SetJConvertLogSink(std::function<void(const std::string&)> sink) { gSink.Set(std::move(sink)); }

bool SjisToJisPair(unsigned char lead, unsigned char trail, unsigned char& j1, unsigned char& j2) {
    if (!IsSjisLead(lead) || !IsSjisTrail(trail)) return false;
    // Each lead byte covers two rows. Leads 0x81 to 0x9F give rows 1 to 62, and 0xE0 goes on with
    // row 63, since (0xE0 - 0xC1) * 2 = 62.
    const int rows = lead <= 0x9F ? (lead - 0x81) * 2 : (lead - 0xC1) * 2;
    int row, cell;
    // The upper trail bytes belong to the even row. For あ (0x82A0) rows is 2, so row 4 and cell 2
    // give 0x24 0x22.
    if (trail >= 0x9F) {
        row = rows + 2;
        cell = trail - 0x9E;
    } else {
        row = rows + 1;
        // 0x7F is no trail byte, so trails above it move down by one: 0x7E is cell 63 and 0x80 is
        // cell 64.
        cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
    }
    j1 = static_cast<unsigned char>(row + 0x20);
    j2 = static_cast<unsigned char>(cell + 0x20);
    // For a valid Shift_JIS pair j1 and j2 are set even when the result is false; after the early
    // return above they are untouched.
    return IsJisRow(j1);
}

bool JisToSjisPair(unsigned char j1, unsigned char j2, unsigned char& lead, unsigned char& trail) {
    // Rows that JIS X 0208 leaves empty are still converted: row 13 gives lead 0x87. A false
    // result leaves lead and trail unset.
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return false;
    const int row = j1 - 0x20, cell = j2 - 0x20;
    // Two rows share a lead: row 4 gives 2 + 0x80 = 0x82, and row 63 gives 32 + 0xC0 = 0xE0,
    // stepping over the half-width katakana.
    lead = static_cast<unsigned char>((row + 1) / 2 + (row <= 62 ? 0x80 : 0xC0));
    if (row % 2 == 1) {
        int t = cell + 0x3F;
        // Steps over 0x7F: cell 63 becomes 0x7E, cell 64 becomes 0x80.
        if (t >= 0x7F) ++t;
        trail = static_cast<unsigned char>(t);
    } else {
        trail = static_cast<unsigned char>(cell + 0x9E);
    }
    return true;
}

int DetectJCode(const std::string& bytes) {
    const std::size_t L = bytes.size();
    // Positions below count from 0; the text's last byte is at L - 1.
    for (std::size_t i = 0; i < 512 && i + 1 < L; ++i) {
        const unsigned char c = Byte(bytes, i);
        // This pass runs first so that a binary byte near the start wins over Japanese text
        // standing before it. Tab, CR, LF and ESC are above 0x08 and do not count.
        if (c < 0x08 || c == 0xFF) return kJcBinary;
    }
    int code = kJcAscii;
    std::size_t p = 0;
    // Gives -1 past the end, which matches none of the ranges below, so the look-ahead needs no
    // length checks of its own.
    auto at = [&](std::size_t i) -> int { return i < L ? Byte(bytes, i) : -1; };
    // Undecided text keeps the scan going, since a later character may settle it. 漢字 in EUC-JP is
    // undecided after 0xB4 0xC1 and becomes EUC-JP at 0xBB 0xFA.
    while ((code == kJcAscii || code == kJcEucOrSjis) && p + 1 < L) {
        const unsigned char c = Byte(bytes, p);
        if (c == 0x1B) {
            ++p;
            if (at(p) == '$') ++p;
            // An escape such as ESC ( B matches neither letter and leaves the code as it was.
            if (at(p) == 'B') code = kJcJisNew;
            else if (at(p) == '@') code = kJcJisOld;
        } else if (c < 0x08 || c == 0xFF) {
            code = kJcBinary;
        } else if (c <= 0x7F) {
        } else if ((c >= 0x81 && c <= 0x8D) || (c >= 0x8F && c <= 0x9F)) {
            code = kJcSjis;
        } else if (c == 0x8E) {
            // 0x8E is a Shift_JIS lead and also the EUC-JP prefix of half-width katakana, so the
            // byte after it has to decide. A byte from 0xA1 to 0xDF fits both.
            const int d = at(++p);
            if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xA0) || (d >= 0xE0 && d <= 0xFC))
                code = kJcSjis;
            else if (d >= 0xA1 && d <= 0xDF)
                code = kJcEucOrSjis;
        } else if (c >= 0xA1 && c <= 0xDF) {
            // Either a half-width katakana in Shift_JIS or the first byte of an EUC-JP pair. The
            // second byte is used up here, which keeps EUC-JP text in step.
            const int d = at(++p);
            if (d >= 0xF0 && d <= 0xFE) {
                code = kJcEuc;
            } else if (d >= 0xA1 && d <= 0xDF) {
                code = kJcEucOrSjis;
            } else if (d >= 0xE0 && d <= 0xEF) {
                code = kJcEucOrSjis;
                // Looks ahead, from the second byte on, for a byte that fits just one of the two
                // codes. A byte below 0x40 ends the search, as it is no trail byte in either.
                while (p < L && Byte(bytes, p) >= 0x40 && code == kJcEucOrSjis) {
                    const unsigned char e = Byte(bytes, p);
                    if ((e >= 0x81 && e <= 0x8D) || (e >= 0x8F && e <= 0x9C)) code = kJcSjis;
                    else if (e == 0xFD || e == 0xFE) code = kJcEuc;
                    ++p;
                }
            } else if (d >= 0 && d <= 0x9F) {
                // An EUC-JP pair needs a second byte from 0xA1 up, so this must be a half-width
                // katakana followed by something else.
                code = kJcSjis;
            }
        } else if (c >= 0xF0 && c <= 0xFE) {
            code = kJcEuc;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const int d = at(++p);
            if ((d >= 0x40 && d <= 0x7E) || (d >= 0x80 && d <= 0xA0)) code = kJcSjis;
            else if (d == 0xFD || d == 0xFE) code = kJcEuc;
            else if (d >= 0xA1 && d <= 0xFC) code = kJcEucOrSjis;
        }
        // 0x80 and 0xA0 decide nothing.
        ++p;
    }
    return code;
}

std::string SjisToJis(const std::string& bytes) {
    Substitutions subs;
    std::string out = SjisToJisImpl(bytes, subs);
    subs.Report("SjisToJis");
    return out;
}

std::string EucToJis(const std::string& bytes) {
    Substitutions subs;
    std::string out = EucToJisImpl(bytes, subs);
    subs.Report("EucToJis");
    return out;
}

std::string JisToEuc(const std::string& bytes) {
    std::string out;
    WalkJis(
        bytes,
        [&](unsigned char c, bool two) {
            // A byte of two-byte text left without a partner gets the high bit like its
            // neighbours; control bytes and ASCII text pass unchanged.
            out += static_cast<char>(two && c >= 0x21 && c <= 0x7E ? (c | 0x80) : c);
        },
        [&](unsigned char j1, unsigned char j2) {
            out += static_cast<char>(j1 | 0x80);
            out += static_cast<char>(j2 | 0x80);
        });
    return out;
}

std::string JisToSjis(const std::string& bytes) {
    std::string out;
    WalkJis(
        bytes, [&](unsigned char c, bool) { out += static_cast<char>(c); },
        [&](unsigned char j1, unsigned char j2) {
            unsigned char a, b;
            // The result needs no test: WalkJis hands over pairs within 0x21 to 0x7E, so a and b
            // are set.
            JisToSjisPair(j1, j2, a, b);
            out += static_cast<char>(a);
            out += static_cast<char>(b);
        });
    return out;
}

std::string EucToSjis(const std::string& bytes) {
    std::string out;
    Substitutions subs;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    auto isEuc = [](unsigned char b) { return b >= 0xA1 && b <= 0xFE; };
    auto geta = [&](unsigned code) {
        subs.Add(code);
        // The literal has to be in Shift_JIS (0x81 0xAC), because it joins Shift_JIS output.
        out += "〓";
    };
    while (i < n) {
        const unsigned char c = Byte(bytes, i);
        // 0x80 and 0xFF are copied as they are, while EucToJis turns them into 〓.
        if (c <= 0x80 || c == 0xFF) {
            out += static_cast<char>(c);
            i += 1;
        } else if (c == 0x8E && i + 1 < n && Byte(bytes, i + 1) >= 0xA1 && Byte(bytes, i + 1) <= 0xDF) {
            out += static_cast<char>(Byte(bytes, i + 1));  // half-width katakana stay
            i += 2;
        } else if (c == 0x8F && i + 2 < n && isEuc(Byte(bytes, i + 1)) && isEuc(Byte(bytes, i + 2))) {
            geta((c << 16) | (Byte(bytes, i + 1) << 8) | Byte(bytes, i + 2));
            i += 3;
        } else if (isEuc(c) && i + 1 < n && isEuc(Byte(bytes, i + 1))) {
            unsigned char a, b;
            // Bytes 0xA1 to 0xFE without the high bit are 0x21 to 0x7E, so the call succeeds and
            // sets a and b.
            JisToSjisPair(c & 0x7F, Byte(bytes, i + 1) & 0x7F, a, b);
            out += static_cast<char>(a);
            out += static_cast<char>(b);
            i += 2;
        } else {
            geta(c);
            i += 1;
        }
    }
    subs.Report("EucToSjis");
    return out;
}

std::string SjisToEuc(const std::string& bytes) {
    std::string out;
    Substitutions subs;
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    auto geta = [&](unsigned code) {
        subs.Add(code);
        out += static_cast<char>(kGetaJ1 | 0x80);
        out += static_cast<char>(kGetaJ2 | 0x80);
    };
    while (i < n) {
        const unsigned char c = Byte(bytes, i);
        if (c < 0x80) {
            out += static_cast<char>(c);
            i += 1;
        } else if (c >= 0xA1 && c <= 0xDF) {
            // EUC-JP marks a half-width katakana with 0x8E, so the kana stays half width and
            // EucToSjis can restore it.
            out += '\x8E';
            out += static_cast<char>(c);
            i += 1;
        } else if (i + 1 < n && IsSjisLead(c) && IsSjisTrail(Byte(bytes, i + 1))) {
            unsigned char j1, j2;
            if (SjisToJisPair(c, Byte(bytes, i + 1), j1, j2)) {
                out += static_cast<char>(j1 | 0x80);
                out += static_cast<char>(j2 | 0x80);
            } else {
                geta((c << 8) | Byte(bytes, i + 1));
            }
            i += 2;
        } else {
            geta(c);
            i += 1;
        }
    }
    subs.Report("SjisToEuc");
    return out;
}

std::string ConvertJCode(const std::string& bytes, int target) {
    const int code = DetectJCode(bytes);
    // Undecided text is left alone because either reading could garble it. So ｱｲｳ comes back half
    // width from here, though SjisToJis itself would widen it.
    if (code == kJcAscii || code == kJcBinary || code == kJcEucOrSjis || code == target) return bytes;
    const bool jis = code == kJcJisNew || code == kJcJisOld;
    switch (target) {
        case kJcJisNew:
            if (code == kJcEuc) return EucToJis(bytes);
            if (code == kJcSjis) return SjisToJis(bytes);
            break;
        case kJcEuc:
            if (jis) return JisToEuc(bytes);
            if (code == kJcSjis) return SjisToEuc(bytes);
            break;
        case kJcSjis:
            if (jis) return JisToSjis(bytes);
            if (code == kJcEuc) return EucToSjis(bytes);
            break;
    }
    // Old JIS text with target kJcJisNew also ends here and keeps its ESC $ @ escapes.
    return bytes;
}

std::string EncodeBase64(const std::string& bytes) {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for texts shorter than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (Byte(bytes, i) << 16) | (Byte(bytes, i + 1) << 8) | Byte(bytes, i + 2);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing bytes count as zero bits: "a" is 0x610000, whose first two groups are 24 and
        // 16, giving "YQ==".
        unsigned v = Byte(bytes, i) << 16;
        if (rest == 2) v |= Byte(bytes, i + 1) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string EncodeMimeHeader(const std::string& value, int used) {
    if (value.empty()) return std::string();
    static const std::string kPrefix = "=?ISO-2022-JP?B?", kSuffix = "?=";
    const int code = DetectJCode(value);
    // The splitting below works on Shift_JIS, so text of undecided code is read as Shift_JIS too.
    std::string sjis = value;
    if (code == kJcJisNew || code == kJcJisOld) sjis = JisToSjis(value);
    else if (code == kJcEuc) sjis = EucToSjis(value);

    auto wordLength = [&](const std::string& jis) {
        // Base64 makes four characters of each started group of three bytes. Eighteen two-byte
        // characters are 36 + 6 escape bytes, so the word has 16 + 56 + 2 = 74 characters.
        return static_cast<int>(kPrefix.size() + (jis.size() + 2) / 3 * 4 + kSuffix.size());
    };
    auto word = [&](const std::string& jis) { return kPrefix + EncodeBase64(jis) + kSuffix; };

    std::string result, chunk;
    int limit = 76 - used;  // the first line holds what precedes the value
    // RFC 2047 allows an encoded word at most 75 characters, even where the line has room for 76.
    if (limit > 75) limit = 75;
    // Takes the counts of the trial conversions, which meet the same character many times, and is
    // never reported.
    Substitutions quiet;
    const std::size_t n = sjis.size();
    std::size_t i = 0;
    while (i < n) {
        // One unit: a double-byte character, or a half-width kana with the
        // voicing mark that merges into it, or one byte.
        const unsigned char c = Byte(sjis, i);
        std::size_t len = 1;
        if (i + 1 < n) {
            const unsigned char d = Byte(sjis, i + 1);
            if (IsSjisLead(c) && IsSjisTrail(d)) {
                len = 2;
            } else if (c >= 0xA1 && c <= 0xDF) {
                unsigned dummy;
                // Split between two words, a kana and its mark could no longer merge, and ｶﾞ would
                // turn into カ and ゛.
                if ((c == 0xB3 && d == 0xDE) || HanToZenChar(dummy, c, d, kZhKana) == 2) len = 2;
            }
        }
        const std::string unit = sjis.substr(i, len);
        i += len;
        // The whole chunk is converted again for each unit, because the escapes it costs depend on
        // its neighbours. An empty chunk takes its unit whatever the limit, so the loop moves on
        // even when used leaves no room.
        if (!chunk.empty() && wordLength(SjisToJisImpl(chunk + unit, quiet)) > limit) {
            if (!result.empty()) result += "\r\n ";
            result += word(SjisToJisImpl(chunk, quiet));
            chunk.clear();
            limit = 75;  // a following line: a blank, then the word
        }
        chunk += unit;
    }
    if (!chunk.empty()) {
        if (!result.empty()) result += "\r\n ";
        result += word(SjisToJisImpl(chunk, quiet));
    }
    Substitutions subs;
    // Runs once over the whole text just to count, so each lost character is reported one time.
    // The converted text is dropped.
    SjisToJisImpl(sjis, subs);
    subs.Report("EncodeMimeHeader");
    return result;
}
