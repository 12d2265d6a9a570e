/*
 * Walks Shift_JIS text one whole character at a time, so a trail byte is never examined as a
 * character of its own. The pointer functions take their step from JIsLeadByte and stop at the
 * NUL; the std::string functions use CharLen, which applies the same rule within the string's
 * length. Searching and cutting compare or copy bytes only from positions reached by such steps.
 * JTrim joins the two families by running JTrimBuf on a copy. Nothing is kept between calls:
 * progress lives in the caller's pointers.
 */
#include "shared/core/JStr.h"

#include "platform/encoding/Encoding.h"

namespace {

// char may be signed, and then 0x83 would be negative, which would spoil the range tests, the
// character codes and the sign of comparisons.
inline unsigned char U(char c) { return static_cast<unsigned char>(c); }

inline unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Bytes of the character at `i` of a length-counted text (i < size).
inline std::size_t CharLen(const std::string& s, std::size_t i) {
    return (enc::IsLeadByte(U(s[i])) && i + 1 < s.size() && s[i + 1] != '\0') ? 2 : 1;
}

}  // namespace

bool JIsLeadByte(const char* p) {
    // The second byte is read only after a lead byte, so at the terminator nothing behind it is
    // touched.
    return enc::IsLeadByte(U(p[0])) && p[1] != '\0';
}

bool JIsLeadByte(const std::string& text, std::size_t index) {
    return index < text.size() && enc::IsLeadByte(U(text[index])) && index + 1 < text.size() &&
           text[index + 1] != '\0';
}

unsigned JCharCode(const char* p) {
    if (JIsLeadByte(p)) return U(p[0]) * 256u + U(p[1]);
    return U(p[0]);
}

bool JIsBlank(const char* p, unsigned char fullWidth) {
    const unsigned code = JCharCode(p);
    // Code 0 is blank too, so a loop that skips blanks needs its own end test, as in JTrimBuf.
    if (code <= 32 || code == 127) return true;
    return fullWidth == 1 && code == kJFullWidthSpace;
}

int JNextChar(const char*& p) {
    if (*p == '\0') return 0;
    const int n = JIsLeadByte(p) ? 2 : 1;
    p += n;
    return n;
}

int JCopyChar(char*& dst, const char*& src, bool dbcs) {
    if (*src == '\0') return 0;
    // The caller provides the room in the destination and adds the terminator. With `dbcs` off, a
    // double-byte character takes two calls, one for each byte.
    const int n = (dbcs && JIsLeadByte(src)) ? 2 : 1;
    for (int i = 0; i < n; ++i) *dst++ = *src++;
    return n;
}

int JCompareChar(const char*& a, const char*& b, bool ignoreCase, bool ignoreCaseDbcs) {
    (void)ignoreCaseDbcs;  // double-byte characters are never folded
    // Two ended texts give 0 without any movement, so a loop that runs on equality must test for
    // the end itself.
    if (*a == '\0' || *b == '\0') return static_cast<int>(U(*a)) - static_cast<int>(U(*b));
    if (JIsLeadByte(a) && JIsLeadByte(b)) {
        // Both bytes are compared before either pointer moves, so a difference in the trail byte
        // leaves both at the start of the character.
        for (int i = 0; i < 2; ++i) {
            if (a[i] != b[i]) return static_cast<int>(U(a[i])) - static_cast<int>(U(b[i]));
        }
        a += 2;
        b += 2;
        return 0;
    }
    unsigned char ca = U(*a), cb = U(*b);
    if (ignoreCase) {
        ca = FoldAscii(ca);
        cb = FoldAscii(cb);
    }
    if (ca != cb) return static_cast<int>(ca) - static_cast<int>(cb);
    ++a;
    ++b;
    return 0;
}

const char* JStartsWith(const char* text, const char* prefix) {
    // This also settles the empty prefix: its NUL equals the first byte only when the text is
    // empty too.
    if (*text != *prefix) return nullptr;
    const char* t = text;
    const char* p = prefix;
    while (*p != '\0') {
        if (*t == '\0') return nullptr;
        // Equality advances both pointers, and that is what moves this loop on.
        if (JCompareChar(t, p, false, false) != 0) return nullptr;
    }
    return text;
}

int JSkipChars(int& bytes, const char* text, int count) {
    const char* p = text;
    int chars = 0;
    bytes = 0;
    while (count <= 0 || chars < count) {
        const int n = JNextChar(p);
        if (n == 0) break;
        bytes += n;
        ++chars;
    }
    return chars;
}

void JCopy(const std::string& text, int start, int count, std::string& result) {
    result.clear();
    if (text.empty() || start < 0 || count <= 0) return;
    if (start == 0) start = 1;
    std::size_t i = 0;
    for (int skipped = 0; skipped < start - 1; ++skipped) {
        if (i >= text.size()) return;
        i += CharLen(text, i);
    }
    if (i >= text.size()) return;
    // For "aソ表b" with start 2 and count 2, one byte is skipped, so `from` is 1; two characters
    // then bring `i` to 5, and four bytes are copied.
    const std::size_t from = i;
    for (int taken = 0; taken < count && i < text.size(); ++taken) i += CharLen(text, i);
    result.assign(text, from, i - from);
}

std::string JCopy(const std::string& text, int start, int count) {
    std::string result;
    JCopy(text, start, count, result);
    return result;
}

int JLength(const std::string& text) {
    int n = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i)) ++n;
    return n;
}

int JStrLen(const char* p) {
    int n = 0;
    while (JNextChar(p) != 0) ++n;
    return n;
}

std::size_t JFind(const std::string& sub, const std::string& text, std::size_t from) {
    if (sub.empty() || text.empty()) return std::string::npos;
    const char first = sub[0];
    for (std::size_t i = from; i < text.size(); i += CharLen(text, i)) {
        // compare() stops at the end of the text, so a `sub` longer than the rest is simply
        // unequal and needs no range check.
        if (text[i] == first && text.compare(i, sub.size(), sub) == 0) return i;
    }
    return std::string::npos;
}

int JPos(const std::string& sub, const std::string& text) {
    if (sub.empty() || text.empty()) return 0;
    const char first = sub[0];
    int pos = 1;
    for (std::size_t i = 0; i < text.size(); i += CharLen(text, i), ++pos) {
        if (text[i] == first && text.compare(i, sub.size(), sub) == 0) return pos;
    }
    return 0;
}

void JTrim(const std::string& text, std::string& result) {
    // Work on a NUL-terminated copy: JTrimBuf's blank test is the rule.
    std::string buf = text;
    // The assignment reads up to the first NUL, so anything behind an embedded NUL is dropped.
    // Because `buf` is a separate copy, `text` and `result` may be the same string.
    result = JTrimBuf(buf.data(), kJTrimBoth, 1);
}

std::string JTrim(const std::string& text) {
    std::string result;
    JTrim(text, result);
    return result;
}

char* JTrimBuf(char* buffer, int mode, unsigned char fullWidth) {
    if (mode < kJTrimBoth || mode > kJTrimAll) return buffer;
    const char* r = buffer;
    // The write position never passes the read position, which makes working in place possible.
    char* w = buffer;
    if (mode != kJTrimRight) {
        while (*r != '\0' && JIsBlank(r, fullWidth)) JNextChar(r);
    }
    char* runStart = nullptr;  // where the current run of trailing blanks began
    while (*r != '\0') {
        if (JIsBlank(r, fullWidth)) {
            if (mode == kJTrimAll) {
                JNextChar(r);
                continue;
            }
            // Only the first blank of a run is marked, and the next other character clears the
            // mark. In "a b " the mark is set at 1, cleared by "b" and set again at 3, where the
            // text is cut.
            if (!runStart) runStart = w;
        } else {
            runStart = nullptr;
        }
        JCopyChar(w, r, true);
    }
    *w = '\0';
    // Left-only trimming marks runs as well but has to keep them, hence the mode test.
    if (runStart && (mode == kJTrimBoth || mode == kJTrimRight)) *runStart = '\0';
    return buffer;
}
